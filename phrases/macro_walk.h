// A phrase line taken apart as expansion reads it: literal text and @name@ macros.
#pragma once

#include <string_view>

namespace velmora {

// Calls on_text for each run of literal text and on_macro with each macro's name, in order. An "@" with no
// closing "@" is literal text together with the rest of the line, so only such a tail starts with "@".
template <class OnText, class OnMacro>
void walk_macros(std::string_view line, OnText&& on_text, OnMacro&& on_macro) {
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t open = line.find('@', i);
    if (open == std::string_view::npos) {
      on_text(line.substr(i));
      return;
    }
    if (open > i) on_text(line.substr(i, open - i));
    const std::size_t close = line.find('@', open + 1);
    if (close == std::string_view::npos) {
      on_text(line.substr(open));
      return;
    }
    on_macro(line.substr(open + 1, close - open - 1));
    i = close + 1;
  }
}

}  // namespace velmora
