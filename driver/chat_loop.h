// The chat loop: drains the keys, redraws the input line, pauses (drawing the keys that edit the line
// as they come), runs a room event every 50th pass and writes the answers as they come due.
#pragma once

#include <functional>

#include "driver/run_state.h"
#include "room/chat.h"

namespace velmora {

// How the passes are carried out; the program uses the defaults.
struct LoopControl {
  // Idle passes (no event, no answer, no key, a redraw that changes nothing) are slept through in one wait
  // and counted as run; false runs every pass on its own.
  bool sleep_through_idle_passes = true;
  // Called at the end of every pass, slept-through ones included, with the pass's number from 1.
  std::function<void(long pass)> after_pass;
};

// Runs until a quit word is entered: 0 then, 1 on the room's internal error.
int run_chat_loop(Chat& chat, RunState& state, const LoopControl& control = {});

}  // namespace velmora
