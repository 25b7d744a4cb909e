// The layout of the transcript: the width its rows are laid out for and the fixed pieces of a line.
#pragma once

#include <cstddef>

namespace velmora {

// The columns a row is laid out for; a wider terminal uses columns 1-80.
inline constexpr int kLayoutColumns = 80;

// A line's head: node tag (5), alias field, address or notice tag (5); the message follows it.
inline constexpr std::size_t kAliasColumns = 8;
inline constexpr std::size_t kHeadColumns = 18;
// A wrapped message's next row: these spaces, then the space it broke at, under the message's start.
inline constexpr std::size_t kContinuationIndent = kHeadColumns - 1;
// What a row holds of a message after the head: 62.
inline constexpr std::size_t kMessageWidth = kLayoutColumns - kHeadColumns;

// The input line stops short of the last column: drawing there would wrap the cursor onto the next
// row. Of the typed text it shows at most a message row less the cursor's column: 61.
inline constexpr std::size_t kInputColumns = kLayoutColumns - 1;
inline constexpr std::size_t kShownInput = kMessageWidth - 1;

// A transcript line holds at most 511 characters before wrapping, so a generated message at most 493.
inline constexpr std::size_t kMaxLine = 511;
inline constexpr std::size_t kMaxMessage = kMaxLine - kHeadColumns;

}  // namespace velmora
