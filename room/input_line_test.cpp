/*
 * Checks how the input line is edited, drawn and echoed. The drawing and echo tests each write to
 * a TestChat's console and read rows, cursor and counters back from its screen, while the word-key
 * and limit tests work on an InputLine alone. Expected positions assume 80 columns: with "Nick"
 * and a five-character tag the head takes 18 of the 79 usable columns, so 61 are left for text.
 */
#include "room/input_line.h"

#include <gtest/gtest.h>

#include "room/room_test_support.h"

namespace velmora {
namespace {

using room_test::TestChat;

// Counting digits make a cut visible: digits(70) shown from character 9 starts with '9', so a view
// off by one fails the comparison.
std::string digits(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('0' + i % 10);
  return text;
}

struct DrawCase {
  const char* name;
  std::string alias, tag, text;
  std::string want_row;  // the whole row, 80 columns
  // Counted from 1. It is 80 when the text fills the row through column 79.
  int want_column;
  int want_rings;
};

// Each start follows from the head's length: "Anuliinit" makes it 19 characters, leaving 60, so 70
// digits show from 10; the nine-character tag makes it 22, leaving 57, so they show from 13. In
// the bell case five characters draw four, yet the cursor ends at 18 + 5 + 1 = 24.
TEST(InputLine, DrawStaysOnOneRowOf79Columns) {
  const std::string text70 = digits(70);
  const DrawCase cases[] = {
      {"short", "Nick", "   : ", "moi", "(101)Nick       : moi", 22, 0},
      {"empty", "", "   : ", "", "(101)           : ", 19, 0},
      {"exactly 79 columns", "Nick", "   : ", digits(61), "(101)Nick       : " + digits(61), 80, 0},
      {"over 61: its last 61", "Nick", "   : ", text70, "(101)Nick       : " + text70.substr(9), 80, 0},
      {"9-character alias: the last 60", "Anuliinit", "   : ", text70,
       "(101)Anuliinit   : " + text70.substr(10), 80, 0},
      {"9-character tag: the last 57", "Nick", "1234567> ", text70,
       "(101)Nick    1234567> " + text70.substr(13), 80, 0},
      {"a bell counts as a column", "Nick", "   : ", "ab\acd", "(101)Nick       : abcd", 24, 1},
  };
  for (const DrawCase& c : cases) {
    TestChat t({});
    // What was on the row before is overwritten up to column 79.
    t.console.write_text("%s", std::string(79, '#'));
    t.console.move_cursor(1, 10);
    // Set after the '#' row is written, so the checks of cells 1 and 79 below see the colour of
    // the new drawing at both ends of the row.
    t.console.set_text_attr(11);
    InputLine line{c.text, c.text.size()};
    draw_input_line(t.console, t.sink.streams, kLocalUser, c.alias, c.tag, line);
    std::string want = c.want_row;
    // The padding makes the comparison cover the blanks too: a '#' left behind, or anything drawn
    // in column 80, fails.
    want.resize(80, ' ');
    EXPECT_EQ(t.console.screen().row_text(10), want) << c.name;
    EXPECT_EQ(t.console.screen().cursor_row(), 10) << c.name;
    EXPECT_EQ(t.console.screen().cursor_column(), c.want_column) << c.name;
    EXPECT_EQ(t.console.screen().rings(), c.want_rings) << c.name;
    EXPECT_EQ(t.console.screen().scrolls(), 0) << c.name;
    EXPECT_EQ(t.console.screen().cell(1, 10).attr, 11) << c.name;
    EXPECT_EQ(t.console.screen().cell(79, 10).attr, 11) << c.name;
  }
}

// The 19-character head and the last 60 digits fill the row to column 79, so one more character
// would wrap and scroll. Three passes on the same InputLine also cover redrawing with a view that
// is already set.
TEST(InputLine, DrawAtTheBottomRowNeverScrolls) {
  TestChat t({});
  t.console.move_cursor(1, 25);
  InputLine line{digits(80), 80};
  for (int pass = 0; pass < 3; ++pass) {
    draw_input_line(t.console, t.sink.streams, kLocalUser, "Anuliinit", "   : ", line);
    t.console.move_cursor(1, t.console.cursor_row());
  }
  EXPECT_EQ(t.console.screen().scrolls(), 0);
  EXPECT_EQ(t.console.screen().cursor_row(), 25);
}

// Keys by letter: < Left, > Right, H Home, E End, D Delete, B Backspace; any other is typed.
void press(InputLine& line, char key) {
  switch (key) {
    case '<':
      return edit_input_line(line, kScanLeft);
    case '>':
      return edit_input_line(line, kScanRight);
    case 'H':
      return edit_input_line(line, kScanHome);
    case 'E':
      return edit_input_line(line, kScanEnd);
    case 'D':
      return edit_input_line(line, kScanDelete);
    case 'B':
      return erase_before_cursor(line);
    // The key letters can't be typed through here. The result is ignored because these tests stay
    // near 100 characters, well below kMaxInputLine.
    default:
      insert_at_cursor(line, key);
      return;
  }
}

// From a line of 100 different characters drawn with the cursor at its end (the characters from 39
// in view, the cursor in column 80), the keys of each pass and a draw after each pass.
TEST(InputLine, TheViewMovesOnlyAsFarAsTheCursorNeeds) {
  std::string hundred;
  // Starts at 33, just above the space, so no shown character can be mistaken for the blank fill.
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>(33 + i);
  struct Case {
    const char* name;
    std::vector<std::string> passes;
    std::string want_text;
    std::size_t want_from;  // the first character shown; as many as fit (61) or as the text has
    int want_column;
  };
  const std::string after_70 = hundred.substr(0, 70) + "x" + hundred.substr(70);
  // In the Delete case ten Lefts put the cursor at 90 with the view still at 39. Five Deletes
  // leave 95 characters, so the view drops to 95 - 61 = 34 to keep the row full, and the cursor
  // stands in column 18 + 56 + 1 = 75.
  const Case cases[] = {
      {"Left from the end: the view stays", {"<"}, hundred, 39, 79},
      {"Backspace at the end: the newest characters, as always", {"B"}, hundred.substr(0, 99), 38, 80},
      {"Delete in the middle: the row stays full",
       {"<<<<<<<<<<", "DDDDD"},
       hundred.substr(0, 90) + hundred.substr(95),
       34,
       75},
      {"typed at the row's right edge: the view moves one",
       {"H", std::string(70, '>'), "x"},
       after_70,
       11,
       79},
      {"Backspace at Home changes nothing", {"H", "B"}, hundred, 0, 19},
      {"End after Home: as before", {"H", "E"}, hundred, 39, 80},
  };
  for (const Case& c : cases) {
    TestChat t({});
    InputLine line{hundred, hundred.size()};
    // Brings the view to 39 before the first key. Without this draw the Delete case would start
    // from view 0, settle at 30 and never reach the expected 34.
    draw_input_line(t.console, t.sink.streams, kLocalUser, "Nick", "   : ", line);
    for (const std::string& keys : c.passes) {
      for (char key : keys) press(line, key);
      t.console.move_cursor(1, 10);
      draw_input_line(t.console, t.sink.streams, kLocalUser, "Nick", "   : ", line);
    }
    EXPECT_EQ(line.text, c.want_text) << c.name;
    EXPECT_EQ(t.row(10), "(101)Nick       : " + c.want_text.substr(c.want_from, 61)) << c.name;
    EXPECT_EQ(t.console.screen().cursor_column(), c.want_column) << c.name;
  }
}

TEST(InputLine, WordKeysMoveAndDeleteAWordAtATime) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t cursor;
    int scan;
    std::string want_text;
    std::size_t want_cursor;
  };
  // Leftward moves skip spaces first, then the word: from 5 in "moi  kaikki" back to 3, then to 0.
  // Rightward ones do the same, from 3 over the spaces to 5, then to 11.
  const Case cases[] = {
      {"Ctrl-Left from the end", "moi  kaikki", 11, kScanCtrlLeft, "moi  kaikki", 5},
      {"Ctrl-Left from a word's start", "moi  kaikki", 5, kScanCtrlLeft, "moi  kaikki", 0},
      {"Ctrl-Left from inside a word", "moi kaikki", 7, kScanCtrlLeft, "moi kaikki", 4},
      {"Ctrl-Left at the start", "moi", 0, kScanCtrlLeft, "moi", 0},
      {"Ctrl-Left over spaces only", "   ", 3, kScanCtrlLeft, "   ", 0},
      {"Alt-b as Ctrl-Left", "a b c", 5, kScanAltB, "a b c", 4},
      {"Ctrl-Right from the start", "moi  kaikki", 0, kScanCtrlRight, "moi  kaikki", 3},
      {"Ctrl-Right from a word's end", "moi  kaikki", 3, kScanCtrlRight, "moi  kaikki", 11},
      {"Ctrl-Right at the end", "moi", 3, kScanCtrlRight, "moi", 3},
      {"Alt-f as Ctrl-Right", "5> hei sinä", 3, kScanAltF, "5> hei sinä", 6},
      {"Alt-Backspace at the end", "moi kaikki", 10, kScanAltBackspace, "moi ", 4},
      {"Alt-Backspace takes the spaces before the cursor too", "moi kaikki  ", 12, kScanAltBackspace, "moi ",
       4},
      {"Alt-Backspace inside a word keeps the rest", "moi kaikki", 7, kScanAltBackspace, "moi kki", 4},
      {"Alt-Backspace at the start", "moi", 0, kScanAltBackspace, "moi", 0},
      {"a word is anything but spaces", "x,y.z! w", 6, kScanCtrlLeft, "x,y.z! w", 0},
  };
  for (const Case& c : cases) {
    InputLine line{c.text, c.cursor};
    edit_input_line(line, c.scan);
    EXPECT_EQ(line.text, c.want_text) << c.name;
    EXPECT_EQ(line.cursor, c.want_cursor) << c.name;
  }
}

TEST(InputLine, EditingKeepsTheLimit) {
  // One character short of full, with the cursor inside the text, so a refused insert that still
  // moved the cursor or dropped a character would show.
  InputLine line{std::string(kMaxInputLine - 1, 'x'), 10};
  insert_at_cursor(line, 'a');
  insert_at_cursor(line, 'b');  // refused: the line is full
  EXPECT_EQ(line.text, std::string(10, 'x') + "a" + std::string(kMaxInputLine - 11, 'x'));
  EXPECT_EQ(line.cursor, 11u);
  // Removes the 'x' after the 'a', which frees one place, and the next insert is accepted again.
  edit_input_line(line, kScanDelete);
  insert_at_cursor(line, 'c');
  EXPECT_EQ(line.text, std::string(10, 'x') + "ac" + std::string(kMaxInputLine - 12, 'x'));
}

TEST(InputLine, EchoShowsTheWholeTextWrapped) {
  TestChat t({});
  // The 100 b's are longer than a row, so the word itself is cut into 61 and 39. The expected rows
  // start its second part in column 18, one to the left of a row that begins after a space.
  const std::string text = std::string(40, 'a') + " " + std::string(100, 'b') + " loppu";
  echo_user_line(t.console, kLocalUser, "Nick", "  5> ", text);
  EXPECT_EQ(t.row(10), "(101)Nick      5> " + std::string(40, 'a'));
  EXPECT_EQ(t.row(11), std::string(18, ' ') + std::string(61, 'b'));
  EXPECT_EQ(t.row(12), std::string(17, ' ') + std::string(39, 'b') + " loppu");
  EXPECT_EQ(t.console.screen().cursor_row(), 13);
  EXPECT_EQ(t.console.screen().cursor_column(), 1);
}

}  // namespace
}  // namespace velmora
