#include "driver/chat_loop.h"

#include <gtest/gtest.h>

#include "console/stream_sink_test_support.h"
#include "driver/driver_test_support.h"
#include "driver/key_actions.h"
#include "phrases/expand.h"
#include "room/input_line.h"
#include "room/roster.h"
#include "text/scripted_random_test_support.h"

namespace velmora {
namespace {

using driver_test::fixture_file;
using driver_test::ProgramRun;
using driver_test::room_script;

// Every pause of the scripted runs is 16 ms (the draws after the room's are 0), so pass k starts at
// 16 * (k - 1) ms and a key due then is handled in pass k, after that pass's room event.
constexpr int kPassMs = 16;

// Empties whatever the keys before left in the input line, then quits.
const std::string kClearAndQuit = std::string(40, '\b') + "q\r";

std::string say_head_of_user_0() {
  std::string alias = kRoster[0].alias;
  alias.resize(8, ' ');
  return "( 1) " + alias + "   : ";
}

TEST(ChatLoop, FirstEventOnPass101ThenEvery50th) {
  struct Case {
    int quit_pass;
    int say_lines;
  };
  for (const Case c : {Case{100, 0}, Case{101, 1}, Case{150, 1}, Case{151, 2}}) {
    ProgramRun run(room_script(20));
    run.console.add_keys(std::int64_t{kPassMs} * (c.quit_pass - 1), "q\r");
    run.start({"-nN", "-aTK", "-f" + fixture_file()});
    ASSERT_EQ(run.result.status, 0);
    // Rows: two loading lines, the blank line, then the say lines of user 0 (base level 4), then the input
    // line.
    std::vector<std::string> expected{"Ladataan kategoria TASOT...", "Ladataan kategoria MUUT...", ""};
    for (int i = 0; i < c.say_lines; ++i) expected.push_back(say_head_of_user_0() + "taso nelja");
    expected.push_back("(101)TK         :");
    EXPECT_EQ(run.rows(), expected) << "quit in pass " << c.quit_pass;
    EXPECT_EQ(run.console.screen().cell(1, 4).attr, c.say_lines ? 10 : 11);
  }
}

TEST(ChatLoop, PendingKeysAfterAQuitWordAreStillHandled) {
  ProgramRun run(room_script(20));
  run.console.add_keys(0, "quit\rabc");
  run.start({"-nN", "-aTK", "-f" + fixture_file()});
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.row(4), "(101)TK         : abc");
  EXPECT_EQ(run.console.cursor_shape(), kCursorHidden);
  EXPECT_EQ(run.console.text_attr(), 11);
}

TEST(ChatLoop, QuitWithATrailingSpaceIsAMessage) {
  ProgramRun run(room_script(20));
  run.console.add_keys(0, "quit \r");
  run.console.add_keys(kPassMs, "Q\r");
  run.start({"-nN", "-aTK", "-f" + fixture_file()});
  EXPECT_EQ(run.rows(), (std::vector<std::string>{"Ladataan kategoria TASOT...", "Ladataan kategoria MUUT...",
                                                  "", "(101)TK         : quit", "(101)TK         :"}));
}

TEST(ChatLoop, KeysEditTheInputLine) {
  struct Case {
    std::string keys;
    std::string row;
  };
  const Case cases[] = {
      {"\b", "(101)TK         :"},           // Backspace on an empty line
      {"ab\b", "(101)TK         : a"},       // Backspace removes the last character
      {"x\tb\x1b", "(101)TK         : xb"},  // Tab with nothing to complete and Escape do nothing
      {std::string("a\0\x3b", 3) + "b", "(101)TK         : ab"},  // so is F1
      {std::string("a\0\x4b", 3) + "b", "(101)TK         : ba"},  // Left moves the cursor
      {"\x84\x94", "(101)TK         : \x84\x94"},  // code page 437 letters are typed as they are
  };
  for (const Case& c : cases) {
    ProgramRun run(room_script(20));
    run.console.add_keys(0, c.keys);
    run.console.add_keys(kPassMs, "\x1b");       // a second pass redraws, then the script runs out
    run.console.add_keys(2 * kPassMs, "\rq\r");  // Enter echoes the edited line where it was typed
    run.start({"-nN", "-aTK", "-f" + fixture_file()});
    EXPECT_EQ(run.row(4), c.row) << c.keys;
  }
}

TEST(ChatLoop, ABellRingsOnceAsItIsTypedNotAtTheRedrawsOrTheEcho) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // one pass apart
    int rings;
  };
  const Case cases[] = {
      {"typed, then erased", {"a\ab", "", "", "\b\b"}, 1},
      {"typed, then entered", {"a\ab", "", "\r"}, 1},
      {"two typed in one pass", {"\a\a"}, 2},
      {"an alias that holds one", {"@T\aK\r", "", ""}, 1},
  };
  for (const Case& c : cases) {
    ProgramRun run(room_script(20));
    for (std::size_t i = 0; i < c.keys.size(); ++i)
      run.console.add_keys(kPassMs * static_cast<int>(i), c.keys[i]);
    run.console.add_keys(kPassMs * static_cast<int>(c.keys.size() + 3), kClearAndQuit);
    run.start({"-nN", "-aTK", "-f" + fixture_file()});
    EXPECT_EQ(run.console.screen().rings(), c.rings) << c.name;
  }
}

TEST(ChatLoop, UpArrowElevenTimesFromZero) {
  ProgramRun run(room_script(20));
  for (int i = 0; i < 11; ++i) run.console.add_keys(0, std::string("\0\x48", 2));
  run.console.add_keys(0, "q\r");
  run.start({"-nN", "-aTK", "-f" + fixture_file()});
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(run.row(3 + 2 * i), "INCREASED VIRTUAL CHAR LEVEL TO " + std::to_string(i));
    if (i < 10) {
      EXPECT_EQ(run.row(4 + 2 * i), "");
    }
    EXPECT_EQ(run.console.screen().cell(1, 3 + 2 * i).attr, 12);
  }
  EXPECT_EQ(run.row(24), "(101)TK         :");
}

TEST(ChatLoop, DownArrowFromAnOffsetSetOnTheCommandLine) {
  ProgramRun run(room_script(20));
  run.console.add_keys(0, std::string("\0\x50", 2) + "q\r");
  run.start({"-nN", "-aTK", "-v20", "-f" + fixture_file()});
  EXPECT_EQ(run.rows(),
            (std::vector<std::string>{"Ladataan kategoria TASOT...", "Ladataan kategoria MUUT...", "", "",
                                      "DECREASED VIRTUAL CHAR LEVEL to 19", "(101)TK         :"}));
}

TEST(ChatLoop, ArrowsStopAtTenAndMinusTen) {
  struct Case {
    std::string option;
    int scan;
    bool message;
  };
  for (const Case& c :
       {Case{"-v10", kScanUp, false}, Case{"-v9", kScanUp, true}, Case{"-v-10", kScanDown, false},
        Case{"-v-9", kScanDown, true}, Case{"-v-2147483648", kScanDown, false},
        Case{"-v2147483647", kScanUp, false}, Case{"-v-2147483648", kScanUp, true}}) {
    ProgramRun run(room_script(20));
    run.console.add_keys(0, std::string(1, '\0') + static_cast<char>(c.scan) + "q\r");
    run.start({"-nN", "-aTK", c.option, "-f" + fixture_file()});
    EXPECT_EQ(!run.row(5).empty(), c.message) << c.option;
  }
}

TEST(ChatLoop, TypedCharactersBeyondTheLimitAreRefused) {
  MemoryConsole console;
  test::StreamSink sink(console);
  ScriptedRandom random({});
  const PhraseDatabase db = room_test::phrases();
  Chat chat{console, sink.streams, random, db, Room{}, Levels{}};
  RunState state;
  for (int i = 0; i < 600; ++i) handle_key(chat, state, 'x');
  EXPECT_EQ(state.input_line.text, std::string(kMaxInputLine, 'x'));
  handle_key(chat, state, kKeyBackspace);
  handle_key(chat, state, 'y');
  EXPECT_EQ(state.input_line.text, std::string(kMaxInputLine - 1, 'x') + "y");
}

// A memory console that notes, at every wait, the time and the row the cursor stands on: what a
// terminal would show the user then.
class WatchedConsole : public MemoryConsole {
 public:
  struct Seen {
    std::int64_t at_ms;
    std::string row;
    bool operator==(const Seen&) const = default;
  };
  int wait_ms(int ms) override {
    seen.push_back({now_ms(), room_test::trimmed(screen().row_text(screen().cursor_row()))});
    return MemoryConsole::wait_ms(ms);
  }
  // The row shown at the time, as the last wait begun by then left it.
  std::string row_at(std::int64_t at_ms) const {
    std::string row;
    for (const Seen& s : seen)
      if (s.at_ms <= at_ms) row = s.row;
    return row;
  }
  std::vector<Seen> seen;
};

TEST(ChatLoop, TypedKeysAreDrawnAsTheyComeAndEnterAtThePassEnd) {
  // At --speed=0.1 a pass pauses 160 or 320 ms; the keys come within the first passes.
  WatchedConsole console;
  console.set_time_limit_ms(10 * 60 * 1000);
  console.add_keys(1000, "a");
  console.add_keys(1003, "b");
  console.add_keys(1005, "\b");
  console.add_keys(1010, "c\r");
  console.add_keys(1011, "d");  // after Enter: it waits with it
  console.add_keys(3000, kClearAndQuit);
  std::istringstream in;
  std::ostringstream out;
  ScriptedRandom random(room_script(20));
  const RunResult result = driver_test::run_program({"-nN", "-aTK", "--speed=0.1", "-f" + fixture_file()},
                                                    console, StreamSetup{true, false, in, out}, random);
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(console.row_at(999), "(101)TK         :");
  EXPECT_EQ(console.row_at(1000), "(101)TK         : a");
  EXPECT_EQ(console.row_at(1003), "(101)TK         : ab");
  EXPECT_EQ(console.row_at(1005), "(101)TK         : a");
  EXPECT_EQ(console.row_at(1010), "(101)TK         : ac");
  EXPECT_EQ(console.row_at(1011), "(101)TK         : ac");
  // Enter and what follows it are handled where the pass ends, as they always were: at 1120 ms, the
  // end of the seventh pause of 160 ms.
  EXPECT_EQ(console.row_at(1119), "(101)TK         : ac");
  EXPECT_EQ(console.row_at(1120), "(101)TK         : d");
  EXPECT_EQ(console.screen().row_text(4).substr(0, 20), "(101)TK         : ac");
}

TEST(ChatLoop, LevelsFollowTheOffset) {
  // A say line at level 9 after -v3 and one Up: user 0's base level 4 + 4 = 8.
  ProgramRun run(room_script(20));
  run.console.add_keys(0, std::string("\0\x48", 2));
  run.console.add_keys(std::int64_t{kPassMs} * 100, "q\r");
  run.start({"-nN", "-aTK", "-v3", "-f" + fixture_file()});
  EXPECT_EQ(run.row(6), say_head_of_user_0() + "taso kahdeksan");
}

}  // namespace
}  // namespace velmora
