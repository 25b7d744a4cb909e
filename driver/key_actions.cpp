#include "driver/key_actions.h"

#include <cstdint>
#include <string>

#include "console/colours.h"
#include "console/quiet_console.h"
#include "room/alias_completion.h"
#include "room/answers.h"
#include "room/entered_line.h"
#include "room/input_line.h"

namespace velmora {
namespace {

constexpr std::int32_t kHighestArrowOffset = 10;
constexpr std::int32_t kLowestArrowOffset = -10;

enum class KeyAction { kEnterLine, kEraseBefore, kCompleteAlias, kEditLine, kChangeLevels, kNothing, kType };

struct KeyBinding {
  int code;
  int scan_code;  // of an extended key; 0 for the others
  KeyAction action;
  bool waits;  // for the pass boundary
};

// Every key that does something of its own; any other code is typed into the line and any other
// extended key does nothing.
constexpr KeyBinding kKeyBindings[] = {
    {kKeyEnter, 0, KeyAction::kEnterLine, true},
    {kKeyBackspace, 0, KeyAction::kEraseBefore, false},
    {kKeyTab, 0, KeyAction::kCompleteAlias, false},
    {kKeyEscape, 0, KeyAction::kNothing, false},
    {kKeyExtended, kScanUp, KeyAction::kChangeLevels, true},
    {kKeyExtended, kScanDown, KeyAction::kChangeLevels, true},
    {kKeyExtended, kScanLeft, KeyAction::kEditLine, false},
    {kKeyExtended, kScanRight, KeyAction::kEditLine, false},
    {kKeyExtended, kScanHome, KeyAction::kEditLine, false},
    {kKeyExtended, kScanEnd, KeyAction::kEditLine, false},
    {kKeyExtended, kScanDelete, KeyAction::kEditLine, false},
    {kKeyExtended, kScanCtrlLeft, KeyAction::kEditLine, false},
    {kKeyExtended, kScanCtrlRight, KeyAction::kEditLine, false},
    {kKeyExtended, kScanAltB, KeyAction::kEditLine, false},
    {kKeyExtended, kScanAltF, KeyAction::kEditLine, false},
    {kKeyExtended, kScanAltBackspace, KeyAction::kEditLine, false},
};

KeyBinding binding_of(int code, int scan_code) {
  for (const KeyBinding& binding : kKeyBindings)
    if (binding.code == code && (code != kKeyExtended || binding.scan_code == scan_code)) return binding;
  if (code == kKeyExtended) return {code, scan_code, KeyAction::kNothing, false};
  return {code, 0, KeyAction::kType, false};
}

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

void enter_line(Chat& chat, RunState& state) {
  // A bell in the line rang when it was typed; its echo does not ring again.
  QuietConsole unringing(chat.console);
  const Submitted submitted =
      take_entered_line(unringing, chat.room, state.input_line.text, state.alias, state.address);
  if (submitted.quit) state.quit = true;
  if (submitted.sent) plan_answer(chat, *submitted.sent, state.input_line.text, state.alias, state.room_ms);
  state.input_line = {};
}

}  // namespace

bool key_waits_for_pass(int code, int scan_code) {
  return binding_of(code, scan_code).waits;
}

void handle_key(Chat& chat, RunState& state, int code, int scan_code) {
  const KeyBinding binding = binding_of(code, scan_code);
  // Tab goes on from the Tab just before only.
  if (binding.action != KeyAction::kCompleteAlias) state.completion.reset();
  switch (binding.action) {
    case KeyAction::kEnterLine:
      return enter_line(chat, state);
    case KeyAction::kEraseBefore:
      return erase_before_cursor(state.input_line);
    case KeyAction::kCompleteAlias:
      return complete_alias(state.input_line, chat.room, state.completion);
    case KeyAction::kEditLine:
      return edit_input_line(state.input_line, scan_code);
    case KeyAction::kChangeLevels:
      return change_level_offset(chat, state, scan_code);
    case KeyAction::kNothing:
      return;
    case KeyAction::kType:
      if (insert_at_cursor(state.input_line, static_cast<char>(code)) && code == kBell)
        chat.console.put_char(kBell);  // rings once, as it is typed
      return;
  }
}

}  // namespace velmora
