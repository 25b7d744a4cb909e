// Editing the input line through the whole program: keys as a terminal sends them, decoded as the
// terminal console decodes them, typed into a run on a memory console.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/memory_console_test_support.h"
#include "driver/driver_test_support.h"
#include "driver/startup.h"
#include "terminal/key_decoder_test_support.h"
#include "text/scripted_random_test_support.h"

namespace velmora {
namespace {

using driver_test::fixture_file;
using driver_test::ProgramRun;
using driver_test::room_script;
using room_test::trimmed;
using test::codes_of;

constexpr int kPassMs = 16;  // every pause of the scripted runs
const std::string kHead = "(101)TK         : ";

TEST(LineEditing, KeySequencesAndTheLineEnterSubmits) {
  struct Case {
    const char* name;
    std::string keys;       // as the terminal sends them, Enter after them
    std::string submitted;  // code page 437
  };
  const Case cases[] = {
      {"insert after Left", "abd\x1b[Dc", "abcd"},
      {"Home then type", "maailma\x1b[Hhei ", "hei maailma"},
      {"Enter with the cursor at the start submits the whole line", "moi kaikki\x1b[H", "moi kaikki"},
      {"End after Home", "bc\x1b[Ha\x1b[Fd", "abcd"},
      {"Home and End as ESC [ 1 ~, ESC [ 4 ~", "bc\x1b[1~a\x1b[4~d", "abcd"},
      {"Home and End as ESC [ 7 ~, ESC [ 8 ~", "bc\x1b[7~a\x1b[8~d", "abcd"},
      {"Right", "ac\x1b[H\x1b[C\x1b[Cb\x1b[D\x1b[D\x1b[Cx", "acxb"},
      {"Delete removes the character under the cursor", "abXc\x1b[D\x1b[D\x1b[3~", "abc"},
      {"Backspace removes the character before the cursor", "abXc\x1b[D\x7f", "abc"},
      {"Delete at the end does nothing", "abc\x1b[3~", "abc"},
      {"Backspace at the start does nothing", "abc\x1b[H\x7f", "abc"},
      {"Left at the start does nothing", "bc\x1b[H\x1b[Da", "abc"},
      {"Right at the end does nothing", "ab\x1b[Cc", "abc"},
      {"SS3 forms", "ac\x1bODb\x1bOHx\x1bOFd\x1bOD\x1bOC!", "xabcd!"},
      {"Shift forms of xterm and rxvt", "ac\x1b[1;2Db\x1b[1;2Hx\x1b[1;2Fy\x1b[d\x1b[7$z\x1b[3;2~\x1b[8$!",
       "zabcy!"},
      {"other Ctrl and Alt forms are ignored", "ab\x1b[1;5H\x1b[1;3H\x1b[1;3D\x1bxc", "abc"},
      {"Ctrl-Left, Ctrl-Right as xterm sends them", "moi kaikki\x1b[1;5D\x1b[1;5D> \x1b[1;5Cx",
       "> moix kaikki"},
      {"Ctrl-Left, Ctrl-Right as rxvt sends them", "moi kaikki\x1bOd\x1bOd> \x1bOcx", "> moix kaikki"},
      {"Alt-b, Alt-f",
       "moi kaikki\x1b"
       "b\x1b"
       "b> \x1b"
       "fx",
       "> moix kaikki"},
      {"Alt-Backspace as ESC DEL", "moi kaikki  \x1b\x7f", "moi"},
      {"Alt-Backspace as ESC ^H, inside a word", "moi kaikki\x1b[D\x1b[D\x1b\b", "moi ki"},
      {"a control code is typed at the cursor", "ac\x1b[D\x01",
       "a\x01"
       "c"},
      {"a Finnish letter is one character", "p\xc3\xa4iv\xc3\xa4\x1b[H\x1b[C\x1b[C\x7f", "piv\x84"},
      {"Delete takes a Finnish letter whole", "\xc3\xa4\xc3\xb6\x1b[D\x1b[3~", "\x84"},
      {"typed between Finnish letters", "\xc3\xa4\xc3\xb6\x1b[Dx", "\x84x\x94"},
  };
  for (const Case& c : cases) {
    ProgramRun run(room_script(20));
    run.console.add_keys(0, codes_of(c.keys + "\r"));
    run.console.add_keys(kPassMs, "q\r");
    run.start({"-nN", "-aTK", "-f" + fixture_file()});
    EXPECT_EQ(run.rows(),
              (std::vector<std::string>{"Ladataan kategoria TASOT...", "Ladataan kategoria MUUT...", "",
                                        kHead + c.submitted, "(101)TK         :"}))
        << c.name;
  }
}

// The room of room_script(20) holds users 0-19 in order: Aarre, Veeruli, Oskutin, Ellu, Tumppi, Kaiku,
// Wilho, Sanzu, Jarde, Mintsku, Pepe, Riksu, Late, Tintti, Hessu, Outsi, Mixu, Nopsa, Eppu, Satukka.
TEST(LineEditing, TabCompletesTheAliasOfAPresentUser) {
  struct Case {
    const char* name;
    std::string keys;  // as the terminal sends them
    std::string row;   // the input row after them
  };
  const Case cases[] = {
      {"one match at the start of the line", "tu\t", kHead + "Tumppi:"},
      {"mid-line, case ignored", "moi PE\t", kHead + "moi Pepe"},
      {"Tab again: the next in order of arrival", "e\t\t", kHead + "Eppu:"},
      {"after the last: the word as typed", "mi\t\t\t", kHead + "mi"},
      {"round again", "mi\t\t\t\t", kHead + "Mintsku:"},
      {"nothing to complete", "zz\t", kHead + "zz"},
      {"after a space", "moi \t", kHead + "moi"},
      {"another key between Tabs starts again", "e\t\x1b[D\x1b[C\t", kHead + "Ellu:"},
      {"a Tab after the cursor moved back", "moi ma\x1b[D\t", kHead + "moi Mintsku a"},
  };
  for (const Case& c : cases) {
    ProgramRun run(room_script(20));
    // The quit word goes first: the keys after it are still handled, and the input row drawn.
    run.console.add_keys(0, "quit\r" + codes_of(c.keys));
    run.start({"-nN", "-aTK", "-f" + fixture_file()});
    EXPECT_EQ(run.row(4), c.row) << c.name;
  }
}

// A memory console that notes what the user sees while the cursor is shown (during a pass's pause):
// the cursor's row and the cursor's column, each time they change.
class WatchedConsole : public MemoryConsole {
 public:
  struct View {
    std::string row;
    int cursor_column;
    bool operator==(const View&) const = default;
  };

  void pause_ms(int ms) override {
    look();
    MemoryConsole::pause_ms(ms);
  }
  int wait_ms(int ms) override {
    look();
    return MemoryConsole::wait_ms(ms);
  }

  std::vector<View> views;

 protected:
  virtual bool watching() const { return true; }

 private:
  void look() {
    if (!watching() || cursor_shape() != kCursorNormal) return;
    View view{trimmed(screen().row_text(screen().cursor_row())), screen().cursor_column()};
    if (views.empty() || views.back() != view) views.push_back(std::move(view));
  }
};

std::ostream& operator<<(std::ostream& out, const WatchedConsole::View& view) {
  return out << "\n'" << view.row << "' cursor at " << view.cursor_column;
}

// 100 characters, each different, so a view shows where it starts: '!' (33) to 0x84 (ä).
std::string hundred_characters() {
  std::string text;
  for (int i = 0; i < 100; ++i) text += static_cast<char>(33 + i);
  return text;
}

TEST(LineEditing, TheInputRowShowsTheLineAroundTheCursor) {
  const std::string text = hundred_characters();
  const auto shows = [&](std::size_t from, std::size_t count, int cursor_column) {
    return WatchedConsole::View{kHead + text.substr(from, count), cursor_column};
  };
  // Typed as read_key gives them: the text's bytes, the keys as a terminal sends them decoded.
  const std::string kHome = codes_of("\x1b[H"), kEnd = codes_of("\x1b[F");
  const std::string kRight = codes_of("\x1b[C"), kLeft = codes_of("\x1b[D");
  const auto times = [](int n, const std::string& key) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += key;
    return keys;
  };
  struct Case {
    int columns;
    std::vector<std::string> keys;  // codes, one pass each
    std::vector<WatchedConsole::View> want;
  };
  const Case cases[] = {
      // 61 characters in view, in columns 19-79.
      {80,
       {text, kHome, times(30, kRight), times(40, kRight), times(5, kLeft), kEnd},
       {
           shows(39, 61, 80),  // the newest characters, the cursor after them, as before any editing key
           shows(0, 61, 19),   // Home: the start, the cursor on its first character
           shows(0, 61, 49),   // the view stays while the cursor is in it
           shows(10, 61, 79),  // the cursor on character 71 in the last column shown
           shows(10, 61, 74),  // back left: the view stays
           shows(39, 61, 80),  // End
       }},
      // 21 characters in view, in columns 19-39.
      {40,
       {text, kHome, times(30, kRight), times(5, kLeft), kEnd},
       {
           shows(79, 21, 40),
           shows(0, 21, 19),
           shows(10, 21, 39),
           shows(10, 21, 34),
           shows(79, 21, 40),
       }},
  };
  for (const Case& c : cases) {
    WatchedConsole console;
    console.set_columns(c.columns);
    console.set_time_limit_ms(60 * 1000);
    std::int64_t at = 0;
    for (const std::string& keys : c.keys) {
      console.add_keys(at, keys);
      at += kPassMs;
    }
    // Enter submits the line and empties it, the cursor at its start.
    console.add_keys(at, "\r");
    console.add_keys(at + kPassMs, "x");
    console.add_keys(at + 2 * kPassMs, "\bq\r");
    std::istringstream in;
    std::ostringstream out;
    ScriptedRandom random(room_script(20));
    ASSERT_EQ(driver_test::run_program({"-nN", "-aTK", "-f" + fixture_file()}, console,
                                       StreamSetup{true, false, in, out}, random)
                  .status,
              0);
    std::vector<WatchedConsole::View> want = c.want;
    want.push_back({"(101)TK         :", 19});
    want.push_back({kHead + "x", 20});
    want.push_back({"(101)TK         :", 19});
    EXPECT_EQ(console.views, want) << c.columns << " columns";
  }
}

// What the user sees of the input line while a tone sounds (a whisper's).
class ToneWatchingConsole : public WatchedConsole {
 public:
  void speaker_tone(int freq) override {
    tone_on_ = freq > 0;
    WatchedConsole::speaker_tone(freq);
  }

 private:
  bool watching() const override { return tone_on_; }
  bool tone_on_ = false;
};

// Every draw after the room's is 9: every pause 32 ms, every event a whisper (slot 9) of user 9, so
// pass 101's tone sounds for 40 ms from 3,200 ms.
TEST(LineEditing, KeysTypedDuringAWhispersToneAreDrawnAsTheyCome) {
  const std::string kEmptyLine = "(101)TK         :";  // the input row, emptied for the quit word
  struct Case {
    const char* name;
    std::string keys;  // at 3,210 ms, during the tone
    std::vector<std::string> seen_during_tones;
    std::vector<std::string> rows_after_whisper;  // under the whisper line
  };
  const Case cases[] = {
      {"no key", "", {}, {kEmptyLine}},
      {"typed keys", "ab", {kHead + "ab"}, {kEmptyLine}},
      {"an editing key", "ab" + codes_of("\x1b[D") + "x", {kHead + "axb"}, {kEmptyLine}},
      {"Enter waits for the pass after the whisper", "ab\rc", {kHead + "ab"}, {kHead + "ab", kEmptyLine}},
  };
  std::string whisper_row;
  for (const Case& c : cases) {
    ToneWatchingConsole console;
    console.set_time_limit_ms(60 * 1000);
    console.add_keys(3210, c.keys);
    console.add_keys(3300, codes_of("\x1b[F") + std::string(10, '\b') + "q\r");
    std::istringstream in;
    std::ostringstream out;
    ScriptedRandom random(room_script(20), 9);
    ASSERT_EQ(driver_test::run_program({"-nN", "-aTK", "-f" + fixture_file()}, console,
                                       StreamSetup{true, false, in, out}, random)
                  .status,
              0);
    ASSERT_EQ(console.tones().size(), 2u) << c.name;
    EXPECT_EQ(console.tones()[0].at_ms, 3200) << c.name;
    EXPECT_EQ(console.tones()[1].at_ms, 3240) << c.name;
    std::vector<std::string> seen;
    for (const WatchedConsole::View& view : console.views) seen.push_back(view.row);
    EXPECT_EQ(seen, c.seen_during_tones) << c.name;
    // The whisper line stands whole on its row, the same whatever was typed during its tone.
    const std::string row = trimmed(console.screen().row_text(4));
    EXPECT_TRUE(row.starts_with("(10) Mintsku  99> ")) << row;
    if (whisper_row.empty()) whisper_row = row;
    EXPECT_EQ(row, whisper_row) << c.name;
    EXPECT_EQ(console.screen().cell(1, 4).attr, 15) << c.name;
    std::vector<std::string> rows_after;
    for (int r = 5; r <= console.screen().cursor_row(); ++r)
      rows_after.push_back(trimmed(console.screen().row_text(r)));
    EXPECT_EQ(rows_after, c.rows_after_whisper) << c.name;
  }
}

}  // namespace
}  // namespace velmora
