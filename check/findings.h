// One finding about a phrase data file: the file line it concerns and what is wrong there.
#pragma once

#include <string>
#include <vector>

namespace velmora {

struct Diagnostic {
  int line = 0;
  std::string text;  // code page 437, as the data it quotes
  bool operator==(const Diagnostic&) const = default;
};

using Diagnostics = std::vector<Diagnostic>;

}  // namespace velmora
