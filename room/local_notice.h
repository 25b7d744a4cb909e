// Rows the local user's own side writes into the transcript (a command's answer, a word on an
// alias change or an empty node, a window too narrow): light red, never echoed, never answered.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace velmora {

// `text` in rows of at most `width` characters (at least 1), each broken at the last space that
// fits, which neither row keeps; cut at the width where no space fits.
std::vector<std::string_view> rows_broken_at_spaces(std::string_view text, std::size_t width);

// Writes one row of text from the cursor's row in light red. A row longer than the layout's width
// short of its last column goes on in the rows under it, broken as rows_broken_at_spaces breaks it.
void print_local_notice(Console& console, std::string_view row);

// On a window narrower than any layout: says so in rows that fit it, from the cursor's row, in the
// attribute set. The chat says it at the start and again each time the window becomes that narrow.
void print_narrow_window_notice(Console& console);

}  // namespace velmora
