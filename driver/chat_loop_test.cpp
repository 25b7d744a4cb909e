#include "driver/chat_loop.h"

#include <gtest/gtest.h>

#include "driver/test_run.h"
#include "phrases/expand.h"
#include "room/roster.h"
#include "text/scripted_random.h"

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
      {"\b", "(101)TK         :"},                                // Backspace on an empty line
      {"ab\b", "(101)TK         : a"},                            // Backspace removes the last character
      {"a\tb\x1b", "(101)TK         : ab"},                       // Tab and Escape are ignored
      {std::string("a\0\x3b", 3) + "b", "(101)TK         : ab"},  // so is F1
      {std::string("a\0\x4b", 3) + "b", "(101)TK         : ab"},  // and Left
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
  std::istringstream in;
  std::ostringstream out;
  StandardStreams streams(console, false, false, in, out);
  ScriptedRandom random({});
  const PhraseDatabase db = room_test::phrases();
  Chat chat{console, streams, random, db, Room{}, Levels{}};
  RunState state;
  for (int i = 0; i < 600; ++i) handle_key(chat, state, 'x');
  EXPECT_EQ(state.input_line, std::string(511, 'x'));
  handle_key(chat, state, kKeyBackspace);
  handle_key(chat, state, 'y');
  EXPECT_EQ(state.input_line, std::string(510, 'x') + "y");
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
