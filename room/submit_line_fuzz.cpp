// Arbitrary typed lines through the submitted-line handling, the echo, the input-line redraw and the
// room's answer. The first byte picks the alias, the current address tag and the cursor; the rest is
// the typed text.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "console/memory_console_test_support.h"
#include "console/stream_sink_test_support.h"
#include "phrases/expand.h"
#include "room/address.h"
#include "room/answers.h"
#include "room/entered_line.h"
#include "room/input_line.h"
#include "room/room_test_support.h"
#include "room/roster.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// Bytes that move the cursor off its row when drawn.
bool moves_off_row(std::string_view text) {
  return text.find_first_of("\b\n") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;  // NOLINT: a fuzz entry point outside the namespace
  static constexpr std::array<std::string_view, 4> kAliases = {"", "Nick", "Anuliini", "Anuliinit"};
  static constexpr std::array<Address, 4> kAddresses = {
      {{0, false}, {3, true}, {1234567, true}, {12, false}}};
  if (size == 0) return 0;
  std::string alias(kAliases[data[0] & 3]);
  Address current = kAddresses[(data[0] >> 2) & 3];
  const std::string tag = address_tag(current);
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // The chat loop never lets the input line grow beyond its limit.
  if (text.size() > kMaxInputLine) text.resize(kMaxInputLine);

  MemoryConsole console;
  velmora::test::StreamSink sink(console);
  console.move_cursor(1, console.screen().rows());

  const std::string typed = text;
  // The cursor anywhere from the start (0) to the end (15) of the line, then at its start.
  InputLine line{typed, typed.size() * (data[0] >> 4) / 15};
  for (const int scan : {0, kScanHome}) {
    edit_input_line(line, scan);
    draw_input_line(console, sink.streams, kLocalUser, alias, tag, line);
    if (!moves_off_row(typed)) {
      check(console.screen().cursor_row() == console.screen().rows());
      check(console.screen().cursor_column() <= console.columns());
      check(console.screen().scrolls() == 0);
    }
    console.move_cursor(1, console.cursor_row());
  }
  echo_user_line(console, kLocalUser, alias, tag, typed);

  console.move_cursor(1, console.cursor_row());
  // Users 0-11 present, so that lines address them by alias too.
  Room room;
  for (int i = 0; i < 12; ++i)
    room.present[static_cast<std::size_t>(room.count++)] = static_cast<std::uint8_t>(i);
  const Submitted submitted = take_entered_line(console, room, text, alias, current);
  check(alias.size() <= kMaxAlias);
  check(address_tag(current).size() <= kMaxTag);
  if (submitted.quit) check(text == typed);

  // Nodes 1-12 present: at most one answer, written once due, on rows of its own.
  if (submitted.sent) {
    std::vector<int> present;
    for (int i = 0; i < 12; ++i) present.push_back(i);
    room_test::TestChat t({}, present, room_test::reply_phrases());
    plan_answer(t.chat, *submitted.sent, text, alias, 0);
    check(t.chat.answers.waiting.size() <= 1);
    const int before = t.console.cursor_row();
    write_due_answers(t.chat, 60'000);
    check(t.chat.answers.waiting.empty());
    check(t.console.cursor_row() >= before && t.console.cursor_column() == 1);
  }

  console.move_cursor(1, console.cursor_row());
  const int row = console.cursor_row();
  const std::int64_t scrolls = console.screen().scrolls();
  InputLine emptied;
  draw_input_line(console, sink.streams, kLocalUser, alias, address_tag(current), emptied);
  // A new alias may itself hold such bytes: they are typed characters like any other.
  if (!moves_off_row(alias)) check(console.cursor_row() == row && console.screen().scrolls() == scrolls);
  return 0;
}
