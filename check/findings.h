// What the checker finds in a loaded phrase database: the file line of each finding and its text.
#pragma once

#include <string>
#include <vector>

#include "phrases/phrase_database.h"

namespace velmora {

struct Diagnostic {
  int line = 0;
  std::string text;  // code page 437, as the data it quotes
  bool operator==(const Diagnostic&) const = default;
};

using Diagnostics = std::vector<Diagnostic>;

// Everything found in db, in file line order.
Diagnostics check_database(const PhraseDatabase& db);

}  // namespace velmora
