// The local user's input line and the echo of an entered line.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/streams.h"

namespace velmora {

inline constexpr std::size_t kMaxInputLine = 511;
inline constexpr std::size_t kMaxAlias = 9;
inline constexpr std::size_t kMaxTag = 9;

// Rewrites the cursor's row from column 1 with the head and the last characters of text, blanks the
// rest of the row and leaves the cursor after the line; the row never reaches the terminal's last
// column, so the cursor and the newest character are always in view.
void draw_input_line(Console& console, Streams& streams, int index, std::string_view alias,
                     std::string_view tag, std::string_view text);
// Writes the head and the text wrapped for the terminal's width, then a line end.
void echo_user_line(Console& console, int index, std::string_view alias, std::string_view tag,
                    std::string text);
}  // namespace velmora
