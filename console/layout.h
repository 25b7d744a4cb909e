// The layout of the transcript: the width its rows are laid out for and the fixed pieces of a line.
#pragma once

#include <algorithm>
#include <cstddef>

namespace velmora {

// Rows are laid out for the terminal's width, within these: a wider terminal uses columns 1-80, a
// narrower one than 40 gets rows laid out for 40, of which it shows the left part.
inline constexpr int kLayoutColumns = 80;
inline constexpr int kLeastLayoutColumns = 40;

// The columns rows are laid out for on a terminal `columns` wide.
constexpr int layout_width(int columns) {
  return std::clamp(columns, kLeastLayoutColumns, kLayoutColumns);
}

// A line's head: node tag (5), alias field, address or notice tag (5); the message follows it.
inline constexpr std::size_t kAliasColumns = 8;
inline constexpr std::size_t kHeadColumns = 18;
// A wrapped message's next row: these spaces, then the space it broke at, under the message's start.
inline constexpr std::size_t kContinuationIndent = kHeadColumns - 1;
// What a row holds of a message after the head on a terminal `columns` wide: 62 on 80 columns or
// more, 22 on 40 or fewer.
constexpr std::size_t message_width(int columns) {
  return static_cast<std::size_t>(layout_width(columns)) - kHeadColumns;
}
inline constexpr std::size_t kMessageWidth = message_width(kLayoutColumns);

// A transcript line holds at most 511 characters before wrapping, so a generated message at most 493.
inline constexpr std::size_t kMaxLine = 511;
inline constexpr std::size_t kMaxMessage = kMaxLine - kHeadColumns;

}  // namespace velmora
