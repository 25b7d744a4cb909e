// A phrase line taken apart the way expansion walks it: literal text and @name@ macros.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace velmora {

struct MacroScan {
  std::size_t text_length = 0;           // characters copied as they stand, an unclosed "@" tail included
  std::vector<std::string_view> macros;  // the names between each "@" pair, in the order met
  bool unclosed = false;                 // the last "@" has no closing "@"
};

MacroScan scan_macros(std::string_view line);

}  // namespace velmora
