#include "driver/chat_loop.h"

#include "console/colours.h"
#include "driver/room_events.h"
#include "room/input_line.h"
#include "room/submit_line.h"

namespace velmora {
namespace {

constexpr std::int32_t kHighestArrowOffset = 10;
constexpr std::int32_t kLowestArrowOffset = -10;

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
    case kKeyEnter:
      if (submit_line(chat.console, state.input_line, state.alias, state.current_tag) == SubmitResult::kQuit)
        state.quit = true;
      state.input_line.clear();
      break;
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

int run_chat_loop(Chat& chat, RunState& state) {
  Console& console = chat.console;
  for (;;) {
    if (state.quit) return 0;
    if (state.countdown == 0) {
      if (!run_room_event(chat)) return 1;
      state.countdown = kEventInterval;
    }
    --state.countdown;
    while (console.key_pending()) handle_key(chat, state, console.read_key());
    console.set_text_attr(kAttrLightCyan);
    draw_input_line(console, chat.streams, kLocalUser, state.alias, state.current_tag, state.input_line);
    console.set_cursor_shape(kCursorNormal);
    console.pause_ms((chat.random.next() % 2 + 1) * 16);
    console.set_cursor_shape(kCursorHidden);
    console.move_cursor(1, console.cursor_row());
  }
}

}  // namespace velmora
