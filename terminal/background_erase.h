// Whether a terminal type is known to erase in the current background colour (bce).
#pragma once

#include <string_view>

namespace velmora {

// True only for TERM values whose terminal description has bce; for any other (GNU screen and tmux
// among them, whose descriptions lack it) the renderer writes coloured blanks as spaces.
bool has_background_colour_erase(std::string_view term);

}  // namespace velmora
