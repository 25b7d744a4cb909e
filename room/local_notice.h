// Rows the local user's own side writes into the transcript (a command's answer, a word on an
// alias change or an empty node): light red, never echoed, never answered.
#pragma once

#include <string_view>

#include "console/console.h"

namespace velmora {

// Writes one row of text from the cursor's row in light red. A row longer than the layout's width
// short of its last column goes on in the rows under it, broken at its last space that fits (cut
// where it has none).
void print_local_notice(Console& console, std::string_view row);

}  // namespace velmora
