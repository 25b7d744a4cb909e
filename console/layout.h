// The width the screen's rows are laid out for.
#pragma once

#include <algorithm>

namespace velmora {

// Rows are laid out for the terminal's width, within these: a wider terminal uses columns 1-80, a
// narrower one than 40 gets rows laid out for 40, of which it shows the left part.
inline constexpr int kLayoutColumns = 80;
inline constexpr int kLeastLayoutColumns = 40;

// The columns rows are laid out for on a terminal `columns` wide.
constexpr int layout_width(int columns) {
  return std::clamp(columns, kLeastLayoutColumns, kLayoutColumns);
}

}  // namespace velmora
