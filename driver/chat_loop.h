// The chat loop: drains the keys, redraws the input line, pauses, and runs a room event every 50th pass.
#pragma once

#include "driver/run_state.h"
#include "room/chat.h"

namespace velmora {

// Handles one key code read from the console (an extended key reads its scan code too).
void handle_key(Chat& chat, RunState& state, int code);

// Runs until a quit word is entered: 0 then, 1 on the room's internal error.
int run_chat_loop(Chat& chat, RunState& state);

}  // namespace velmora
