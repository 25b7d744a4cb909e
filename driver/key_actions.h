// The keys of the chat: what each does, and whether it waits for the pass boundary.
#pragma once

#include "driver/run_state.h"
#include "room/chat.h"

namespace velmora {

// A key that acts on the room (Enter, Up, Down) waits for the next pass when it comes during a pause,
// so what it does to the room stays where it was; one that only edits the input line acts at once.
bool key_waits_for_pass(int code, int scan_code);

// Handles one key code read from the console; scan_code is an extended key's scan code. A line sent
// with Enter may get an answer.
void handle_key(Chat& chat, RunState& state, int code, int scan_code = 0);

}  // namespace velmora
