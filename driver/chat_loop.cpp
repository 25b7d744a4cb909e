#include "driver/chat_loop.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string_view>

#include "console/colours.h"
#include "driver/pass_pace.h"
#include "room/answers.h"
#include "room/input_line.h"
#include "room/room_events.h"
#include "room/submit_line.h"

namespace velmora {
namespace {

constexpr std::int32_t kHighestArrowOffset = 10;
constexpr std::int32_t kLowestArrowOffset = -10;
constexpr int kPauseStepMs = 16;

// "TO" in one message and "to" in the other is how the room has always written them, not a slip.
void change_level_offset(Chat& chat, RunState& state, int scan) {
  if (scan == kScanUp && state.level_offset < kHighestArrowOffset) {
    ++state.level_offset;
    chat.console.set_text_attr(kAttrLightRed);
    apply_level_offset(chat.levels, state.level_offset);
    chat.console.write_text("\r\nINCREASED VIRTUAL CHAR LEVEL TO %d\r\n", state.level_offset);
  } else if (scan == kScanDown && state.level_offset > kLowestArrowOffset) {
    --state.level_offset;
    chat.console.set_text_attr(kAttrLightRed);
    apply_level_offset(chat.levels, state.level_offset);
    chat.console.write_text("\r\nDECREASED VIRTUAL CHAR LEVEL to %d\r\n", state.level_offset);
  }
}

}  // namespace

void handle_key(Chat& chat, RunState& state, int code) {
  switch (code) {
    case kKeyEnter: {
      std::string sent_tag;
      if (submit_line(chat.console, state.input_line, state.alias, state.current_tag, &sent_tag) ==
          SubmitResult::kQuit) {
        state.quit = true;
      } else if (!sent_tag.empty()) {
        plan_answer(chat, sent_tag, state.input_line, state.alias, state.room_ms);
      }
      state.input_line.clear();
      break;
    }
    case kKeyBackspace:
      if (!state.input_line.empty()) state.input_line.pop_back();
      break;
    case kKeyTab:
    case kKeyEscape:
      break;
    case kKeyExtended:
      change_level_offset(chat, state, chat.console.read_key());
      break;
    default:
      if (state.input_line.size() < kMaxInputLine) state.input_line += static_cast<char>(code);
      break;
  }
}

namespace {

// Drawing the same input line again leaves the screen as it is, unless the line holds a byte that the
// writing rules act on instead of drawing: a bell rings (unless the run is quiet), 8, 10 and 13 move.
bool redraw_changes_nothing(const RunState& state) {
  const auto moves_or_rings = [&](std::string_view text) {
    for (char c : text)
      if (c == 8 || c == 10 || c == 13 || (c == 7 && !state.quiet)) return true;
    return false;
  };
  return !moves_or_rings(state.alias) && !moves_or_rings(state.current_tag) &&
         !moves_or_rings(state.input_line);
}

// A pass's pause: 16 or 32 ms picked at random, the last random number a pass takes; at speed 1 for
// room time and at the room's pace for the wait.
struct PassPause {
  int nominal_ms;
  int ms;
};
PassPause random_pause(Random& random, PassPace& pace) {
  const int nominal_ms = (random.next() % 2 + 1) * kPauseStepMs;
  return {nominal_ms, pace.pause(nominal_ms)};
}

// Of the passes that start now, at room time now_ms, with these pauses: how many end before an
// answer due at due_ms (the pass it is written in starts when they end), at most all of them.
std::size_t passes_before(std::int64_t due_ms, std::int64_t now_ms, const std::deque<PassPause>& pauses,
                          std::size_t passes) {
  std::size_t k = 0;
  while (k < passes && now_ms < due_ms) now_ms += pauses[k++].nominal_ms;
  return std::max<std::size_t>(k, 1);
}

// Waits out the pauses of `passes` passes, this one and the idle ones after it, in one wait. The
// pauses are picked in pass order and kept in `pauses` until their pass comes. A key, a resize or a
// resume ends the wait at the end of the pass it came in. Returns the passes waited out and adds
// their room time to room_ms.
int wait_out_passes(Console& console, std::deque<PassPause>& pauses, std::size_t passes,
                    std::int64_t& room_ms) {
  int total_ms = 0;
  for (std::size_t i = 0; i < passes; ++i) total_ms += pauses[i].ms;
  const int waited_ms = console.wait_ms(total_ms);
  int passes_done = 0;
  int boundary_ms = 0;
  do {
    boundary_ms += pauses.front().ms;
    room_ms += pauses.front().nominal_ms;
    pauses.pop_front();
    ++passes_done;
  } while (boundary_ms < waited_ms);
  if (boundary_ms > waited_ms) console.pause_ms(boundary_ms - waited_ms);
  return passes_done;
}

}  // namespace

int run_chat_loop(Chat& chat, RunState& state, const LoopControl& control) {
  Console& console = chat.console;
  PassPace pace(state.speed);
  std::deque<PassPause> pauses;  // picked ahead for the coming passes
  long pass = 0;
  for (;;) {
    if (state.quit) return 0;
    if (state.countdown == 0) {
      if (!run_room_event(chat)) return 1;
      state.countdown = kEventInterval;
    }
    --state.countdown;
    write_due_answers(chat, state.room_ms);
    while (console.key_pending()) handle_key(chat, state, console.read_key());
    console.set_text_attr(kAttrLightCyan);
    draw_input_line(console, chat.streams, kLocalUser, state.alias, state.current_tag, state.input_line);
    console.set_cursor_shape(kCursorNormal);
    int passes = 1;
    if (control.sleep_through_idle_passes) {
      // The passes up to the next event or answer do nothing visible as long as no key comes; after a
      // quit word there are none.
      const int idle_after = !state.quit && redraw_changes_nothing(state) ? state.countdown : 0;
      std::size_t waited = static_cast<std::size_t>(idle_after) + 1;
      while (pauses.size() < waited) pauses.push_back(random_pause(chat.random, pace));
      if (const std::optional<std::int64_t> due = next_answer_due(chat))
        waited = passes_before(*due, state.room_ms, pauses, waited);
      passes = wait_out_passes(console, pauses, waited, state.room_ms);
    } else {
      const PassPause pause = random_pause(chat.random, pace);
      console.pause_ms(pause.ms);
      state.room_ms += pause.nominal_ms;
    }
    console.set_cursor_shape(kCursorHidden);
    console.move_cursor(1, console.cursor_row());
    for (int i = 0; i < passes; ++i) {
      if (i > 0) --state.countdown;
      if (control.after_pass) control.after_pass(++pass);
    }
  }
}

}  // namespace velmora
