// The layout of a transcript line: the fixed pieces of its head, the message column after them, and
// how long a line may be.
#pragma once

#include <cstddef>

#include "console/layout.h"

namespace velmora {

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
