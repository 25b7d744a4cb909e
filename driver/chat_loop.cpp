#include "driver/chat_loop.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string_view>

#include "console/colours.h"
#include "console/layout.h"
#include "console/quiet_console.h"
#include "driver/key_actions.h"
#include "driver/pass_pace.h"
#include "room/answers.h"
#include "room/input_line.h"
#include "room/local_notice.h"
#include "room/room_events.h"
#include "room/transcript.h"

namespace velmora {
namespace {

constexpr int kPauseStepMs = 16;

// Drawing the same input line again leaves the screen as it is, unless the line holds a byte that the
// writing rules move on instead of drawing: 8, 10 and 13. A bell is drawn without ringing. The address
// tag holds none: it is made of digits, blanks and its separator.
bool redraw_changes_nothing(const RunState& state) {
  const auto moves = [](std::string_view text) {
    for (char c : text)
      if (c == 8 || c == 10 || c == 13) return true;
    return false;
  };
  return !moves(state.alias) && !moves(state.input_line.text);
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

void draw_input_row(Chat& chat, RunState& state) {
  chat.console.set_text_attr(kAttrLightCyan);
  QuietConsole unringing(chat.console);  // a bell in the line rang when it was typed, not at each redraw
  draw_input_line(unringing, chat.streams, kLocalUser, state.alias, address_tag(state.address),
                  state.input_line);
  chat.console.set_cursor_shape(kCursorNormal);
}

// The keys read from the console, with those that came during a pause and wait for the next pass.
class TypedKeys {
 public:
  explicit TypedKeys(Console& console) : console_(console) {}

  // Handles every key typed by now, in the order typed: those held from the pause first.
  void handle_all(Chat& chat, RunState& state) {
    while (pending()) {
      const int code = next();
      handle_key(chat, state, code, code == kKeyExtended ? next() : 0);
    }
  }

  // Reads what has arrived during a pause. A key that only edits the input line changes it at once,
  // so it can be drawn as it comes; from the first key that waits for the pass on, every key waits,
  // in the order typed. True when the input line may have changed.
  bool take_typed(Chat& chat, RunState& state) {
    bool typed = false;
    while (console_.key_pending()) {
      const int code = console_.read_key();
      const int scan = code == kKeyExtended ? console_.read_key() : 0;
      if (held_.empty() && !key_waits_for_pass(code, scan)) {
        handle_key(chat, state, code, scan);
        typed = true;
        continue;
      }
      held_.push_back(code);
      if (code == kKeyExtended) held_.push_back(scan);
    }
    return typed;
  }

 private:
  bool pending() { return !held_.empty() || console_.key_pending(); }
  int next() {
    if (held_.empty()) return console_.read_key();
    const int code = held_.front();
    held_.pop_front();
    return code;
  }

  Console& console_;
  std::deque<int> held_;
};

// Waits ms, drawing the input line again whenever a typed key has changed it. Keys that come as the
// time runs out are left for the next pass. True when the input line was drawn.
bool pause_drawing_keys(Chat& chat, RunState& state, TypedKeys& keys, int ms) {
  bool drawn = false;
  for (int left = ms; left > 0; left -= chat.console.wait_ms(left)) {
    if (keys.take_typed(chat, state)) {
      draw_input_row(chat, state);
      drawn = true;
    }
  }
  return drawn;
}

// A wait of the room within a pass (a whisper's tone) draws the keys typed meanwhile as the pass's
// pause does; a row drawn so is blanked again for the line to come, in the colour it is written in.
void pause_within_pass(Chat& chat, RunState& state, TypedKeys& keys, int ms) {
  const int attr = chat.console.text_attr();
  if (!pause_drawing_keys(chat, state, keys, ms)) return;
  chat.console.set_cursor_shape(kCursorHidden);
  chat.console.set_text_attr(attr);
  chat.console.move_cursor(1, chat.console.cursor_row());
  clear_row(chat.console);
}

// While the loop runs, the room's waits within a pass are its own.
class PausesWithinPasses {
 public:
  PausesWithinPasses(Chat& chat, RunState& state, TypedKeys& keys) : chat_(chat) {
    chat.pause_within_pass = [&chat, &state, &keys](int ms) { pause_within_pass(chat, state, keys, ms); };
  }
  ~PausesWithinPasses() { chat_.pause_within_pass = nullptr; }
  PausesWithinPasses(const PausesWithinPasses&) = delete;
  PausesWithinPasses& operator=(const PausesWithinPasses&) = delete;

 private:
  Chat& chat_;
};

// Waits out the pauses of `passes` passes, this one and the idle ones after it, in one wait; the
// pauses are picked ahead and kept in `pauses` until their pass comes. A key, a resize or a resume
// ends the wait in the pass it came in. Returns the passes whose pause began, adds their room time to
// room_ms and sets rest_ms to what is left of the last one's pause.
int wait_out_passes(Console& console, std::deque<PassPause>& pauses, std::size_t passes,
                    std::int64_t& room_ms, int& rest_ms) {
  int total_ms = 0;
  for (std::size_t i = 0; i < passes; ++i) total_ms += pauses[i].ms;
  const int waited_ms = console.wait_ms(total_ms);
  int passes_begun = 0;
  int boundary_ms = 0;
  do {
    boundary_ms += pauses.front().ms;
    room_ms += pauses.front().nominal_ms;
    pauses.pop_front();
    ++passes_begun;
  } while (boundary_ms < waited_ms);
  rest_ms = boundary_ms - waited_ms;
  return passes_begun;
}

// Says the window is too narrow each time it becomes so; `narrow` is what the pass before saw.
void say_when_narrowed(Console& console, bool& narrow) {
  const bool now_narrow = console.columns() < kLeastLayoutColumns;
  if (now_narrow == narrow) return;
  narrow = now_narrow;
  if (!narrow) return;
  console.set_text_attr(kAttrLightRed);
  clear_row(console);
  print_narrow_window_notice(console);
}

// The end of a pass: the cursor hidden at the start of its row.
void end_pass(Console& console) {
  console.set_cursor_shape(kCursorHidden);
  console.move_cursor(1, console.cursor_row());
}

}  // namespace

int run_chat_loop(Chat& chat, RunState& state, const LoopControl& control) {
  Console& console = chat.console;
  PassPace pace(state.speed);
  std::deque<PassPause> pauses;  // picked ahead for the coming passes
  TypedKeys keys(console);
  const PausesWithinPasses room_pauses(chat, state, keys);
  long pass = 0;
  bool narrow = console.columns() < kLeastLayoutColumns;  // the start said so already
  for (;;) {
    if (state.quit) return 0;
    if (state.countdown == 0) {
      if (!run_room_event(chat, {state.room_ms, state.alias})) return 1;
      state.countdown = kEventInterval;
    }
    --state.countdown;
    write_due_answers(chat, state.room_ms);
    keys.handle_all(chat, state);
    say_when_narrowed(console, narrow);
    draw_input_row(chat, state);
    int passes = 1;
    int rest_ms = 0;  // of the last pass's pause
    if (control.sleep_through_idle_passes) {
      // The passes up to the next event or answer do nothing visible as long as no key comes; after a
      // quit word there are none.
      const int idle_after = !state.quit && redraw_changes_nothing(state) ? state.countdown : 0;
      std::size_t waited = static_cast<std::size_t>(idle_after) + 1;
      while (pauses.size() < waited) pauses.push_back(random_pause(chat.random, pace));
      if (const std::optional<std::int64_t> due = next_answer_due(chat))
        waited = passes_before(*due, state.room_ms, pauses, waited);
      passes = wait_out_passes(console, pauses, waited, state.room_ms, rest_ms);
    } else {
      const PassPause pause = random_pause(chat.random, pace);
      rest_ms = pause.ms;
      state.room_ms += pause.nominal_ms;
    }
    // The passes slept through before the one a key came in ended as the screen stands now.
    for (int i = 1; i < passes; ++i) {
      end_pass(console);
      if (control.after_pass) control.after_pass(++pass);
      --state.countdown;
    }
    pause_drawing_keys(chat, state, keys, rest_ms);
    end_pass(console);
    if (control.after_pass) control.after_pass(++pass);
  }
}

}  // namespace velmora
