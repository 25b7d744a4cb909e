#include "driver/chat_loop.h"

#include <deque>
#include <string_view>

#include "console/colours.h"
#include "console/layout.h"
#include "driver/pass_pace.h"
#include "driver/quiet_console.h"
#include "driver/room_events.h"
#include "room/input_line.h"
#include "room/submit_line.h"
#include "room/transcript.h"

namespace velmora {
namespace {

constexpr std::int32_t kHighestArrowOffset = 10;
constexpr std::int32_t kLowestArrowOffset = -10;
constexpr int kPauseStepMs = 16;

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
      // A bell in the line rang when it was typed; its echo does not ring again.
      QuietConsole unringing(chat.console);
      if (submit_line(unringing, state.input_line, state.alias, state.current_tag) == SubmitResult::kQuit)
        state.quit = true;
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
      if (state.input_line.size() < kMaxInputLine) {
        state.input_line += static_cast<char>(code);
        if (code == kBell) chat.console.put_char(kBell);  // rings once, as it is typed
      }
      break;
  }
}

namespace {

// Drawing the same input line again leaves the screen as it is, unless the line holds a byte that the
// writing rules move on instead of drawing: 8, 10 and 13. A bell is drawn without ringing.
bool redraw_changes_nothing(const RunState& state) {
  const auto moves = [](std::string_view text) {
    for (char c : text)
      if (c == 8 || c == 10 || c == 13) return true;
    return false;
  };
  return !moves(state.alias) && !moves(state.current_tag) && !moves(state.input_line);
}

// A pass's pause, 16 or 32 ms at the room's pace: the last thing a pass draws.
int draw_pause(Random& random, PassPace& pace) {
  return pace.pause((random.next() % 2 + 1) * kPauseStepMs);
}

// Waits out the pauses of `passes` passes, this one and the idle ones after it, in one wait. The
// pauses are drawn in pass order and kept in `pauses` until their pass comes. A key, a resize or a
// resume ends the wait at the end of the pass it came in. Returns the passes waited out.
int wait_out_passes(Console& console, std::deque<int>& pauses, std::size_t passes, Random& random,
                    PassPace& pace) {
  while (pauses.size() < passes) pauses.push_back(draw_pause(random, pace));
  int total_ms = 0;
  for (std::size_t i = 0; i < passes; ++i) total_ms += pauses[i];
  const int waited_ms = console.wait_ms(total_ms);
  int passes_done = 0;
  int boundary_ms = 0;
  do {
    boundary_ms += pauses.front();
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
  std::deque<int> pauses;  // drawn ahead for the coming passes
  long pass = 0;
  bool narrow = console.columns() < kLeastLayoutColumns;  // the start said so already
  for (;;) {
    if (state.quit) return 0;
    if (state.countdown == 0) {
      if (!run_room_event(chat)) return 1;
      state.countdown = kEventInterval;
    }
    --state.countdown;
    while (console.key_pending()) handle_key(chat, state, console.read_key());
    if (const bool now_narrow = console.columns() < kLeastLayoutColumns; now_narrow != narrow) {
      narrow = now_narrow;
      if (narrow) {
        console.set_text_attr(kAttrLightRed);
        clear_row(console);
        print_narrow_window_notice(console);
      }
    }
    console.set_text_attr(kAttrLightCyan);
    QuietConsole unringing(console);  // a bell in the line rang when it was typed, not at each redraw
    draw_input_line(unringing, chat.streams, kLocalUser, state.alias, state.current_tag, state.input_line);
    console.set_cursor_shape(kCursorNormal);
    int passes = 1;
    if (control.sleep_through_idle_passes) {
      // The passes up to the next event do nothing visible as long as no key comes; after a quit
      // word there are none.
      const int idle_after = !state.quit && redraw_changes_nothing(state) ? state.countdown : 0;
      passes = wait_out_passes(console, pauses, static_cast<std::size_t>(idle_after) + 1, chat.random, pace);
    } else {
      console.pause_ms(draw_pause(chat.random, pace));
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
