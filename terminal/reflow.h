// Whether the terminal re-wraps the rows it keeps when its width changes (reflows).
#pragma once

#include <string_view>

namespace velmora {

// What the environment says of the terminal: TERM, whether the program runs inside tmux or GNU
// screen (TMUX or STY set) and whether xterm started it (XTERM_VERSION set). A terminal cannot be
// asked, so this goes by who is known not to reflow: xterm and the Linux console. Every other
// terminal is taken to reflow, as multiplexers and most emulators today do; one that does not then
// shows rows cut at a narrower width after it widens, where the opposite guess would copy rows into
// a reflowing terminal's scrollback.
bool terminal_reflows(std::string_view term, bool in_multiplexer, bool started_by_xterm);

}  // namespace velmora
