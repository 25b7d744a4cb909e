/*
 * Feeds bytes, moves and resizes to a Screen and checks the cursor, cells, history, counts and
 * reported rows that result. The table tests build a fresh Screen for each entry and print the
 * entry's name on failure. The others run a sequence in which later checks build on the state left
 * by earlier steps, so reordering them changes what is tested. Small helpers trim rows or shorten
 * history entries to keep the expected values readable.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// One write on a screen of 25 rows and the state it must end in. The scroll and ring counts run
// from construction, as nothing resets them in between.
struct WriteCase {
  const char* name;
  int column, row;  // cursor before
  std::string bytes;
  int want_column, want_row, want_scrolls, want_rings;
};

TEST(Screen, WritingRules) {
  // Wrapping is immediate: the 80th character on row 25 already scrolls, though the bytes hold no
  // line feed. 79 characters leave the cursor waiting on column 80.
  const WriteCase cases[] = {
      {"80 from column 1 of the bottom row", 1, 25, std::string(80, 'x'), 1, 25, 1, 0},
      {"80 from column 1 of a higher row", 1, 10, std::string(80, 'x'), 1, 11, 0, 0},
      {"79 stays on the row", 1, 10, std::string(79, 'x'), 80, 10, 0, 0},
      {"8 at column 1 goes to column 80 above", 1, 5, "\b", 80, 4, 0, 0},
      {"8 at (1,1) does nothing", 1, 1, "\b", 1, 1, 0, 0},
      {"8 moves left", 7, 5, "\b", 6, 5, 0, 0},
      {"10 keeps the column", 7, 5, "\n", 7, 6, 0, 0},
      {"10 on the bottom row scrolls", 7, 25, "\n", 7, 25, 1, 0},
      {"13 to column 1", 7, 5, "\r", 1, 5, 0, 0},
      {"7 rings and does not move", 7, 5, "\a\a", 7, 5, 0, 2},
      {"CR LF at the bottom", 30, 25, "\r\n\r\n", 1, 25, 2, 0},
  };
  for (const WriteCase& c : cases) {
    Screen screen(25, 7);
    // A move neither scrolls nor rings, so the counts checked below come from the write alone.
    screen.move_cursor(c.column, c.row);
    screen.write(c.bytes);
    EXPECT_EQ(screen.cursor_column(), c.want_column) << c.name;
    EXPECT_EQ(screen.cursor_row(), c.want_row) << c.name;
    EXPECT_EQ(screen.scrolls(), c.want_scrolls) << c.name;
    EXPECT_EQ(screen.rings(), c.want_rings) << c.name;
  }
}

TEST(Screen, RowsAreLaidOutForTheTerminalsWidthFrom40To80) {
  struct Case {
    const char* name;
    int columns;
    int column, row;  // cursor before
    std::string bytes;
    int want_column, want_row;
  };
  const Case cases[] = {
      {"60: the 60th column wraps", 60, 1, 10, std::string(60, 'x'), 1, 11},
      {"60: 59 stay on the row", 60, 1, 10, std::string(59, 'x'), 60, 10},
      {"60: 8 at column 1 goes to column 60 above", 60, 1, 5, "\b", 60, 4},
      {"60: a move past the edge stops at it", 60, 75, 5, "", 60, 5},
      {"40: the 40th column wraps", 40, 1, 10, std::string(40, 'x'), 1, 11},
      {"20: laid out for 40", 20, 1, 10, std::string(40, 'x'), 1, 11},
      {"20: 39 stay on the row", 20, 1, 10, std::string(39, 'x'), 40, 10},
      {"120: laid out for 80", 120, 1, 10, std::string(80, 'x'), 1, 11},
      {"120: 79 stay on the row", 120, 1, 10, std::string(79, 'x'), 80, 10},
  };
  for (const Case& c : cases) {
    Screen screen(25, 7);
    // The width is set before the move, because the move is clamped to it: column 75 becomes 60.
    screen.set_columns(c.columns);
    screen.move_cursor(c.column, c.row);
    screen.write(c.bytes);
    EXPECT_EQ(screen.cursor_column(), c.want_column) << c.name;
    EXPECT_EQ(screen.cursor_row(), c.want_row) << c.name;
    // columns() gives the terminal's width and not the layout's: 20 stays 20 although rows wrap at
    // 40, while 120 is cut to 80.
    EXPECT_EQ(screen.columns(), std::min(c.columns, 80)) << c.name;
  }
}

TEST(Screen, ANarrowerLayoutKeepsOldRowsAndEndsNewOnesAtItsWidth) {
  Screen screen(25, 7);
  // Leaves the cursor on column 80 of row 2, outside the width set next.
  screen.write(std::string(79, 'a') + "\r\n" + std::string(79, 'b'));
  screen.set_columns(50);
  EXPECT_EQ(screen.cursor_column(), 50) << "the cursor stays within the new width";
  // Rows already written are not touched; the row the wrap leaves holds nothing past the layout.
  screen.move_cursor(1, 2);
  // An attribute other than the starting 7 tells cells blanked by the wrap from cells never
  // touched.
  screen.set_attr(10);
  // The 50th character wraps, which blanks cells 51 to 80 of row 2, where b's still stood, and
  // takes the cursor to row 3.
  screen.write(std::string(50, 'c'));
  EXPECT_EQ(screen.row_text(1), std::string(79, 'a') + " ");
  EXPECT_EQ(screen.row_text(2), std::string(50, 'c') + std::string(30, ' '));
  EXPECT_EQ(screen.cell(80, 2), (Cell{' ', 10}));
  EXPECT_EQ(screen.cursor_row(), 3);
  // The width is raised to 1, yet the layout stays at its minimum of 40.
  screen.set_columns(0);
  EXPECT_EQ(screen.columns(), 1);
  EXPECT_EQ(screen.wrap_column(), 40);
}

TEST(Screen, ControlBytesEraseNothing) {
  Screen screen(25, 7);
  // The backspace puts the cursor on the b and the line end then leaves it; the b must still be
  // there.
  screen.write("ab\b\r\n\a");
  EXPECT_EQ(screen.row_text(1).substr(0, 3), "ab ");
}

TEST(Screen, ScrollBlanksNewBottomRowInCurrentAttribute) {
  Screen screen(3, 7);
  screen.set_attr(10);
  // On three rows the first two line feeds only move down, and the third scrolls.
  screen.write("one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(screen.scrolls(), 1);
  EXPECT_EQ(screen.row_text(1).substr(0, 3), "two");
  EXPECT_EQ(screen.row_text(2).substr(0, 5), "three");
  // Before the scroll, row 3 still had cells with the constructor's attribute 7, so 10 across the
  // row shows that it was filled anew.
  for (int column = 1; column <= Screen::kColumns; ++column) {
    EXPECT_EQ(screen.cell(column, 3), (Cell{' ', 10}));
  }
  EXPECT_EQ(screen.cell(1, 2).attr, 10);
}

// Every row's text without its trailing blanks.
std::vector<std::string> trimmed_rows(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= screen.rows(); ++row) {
    const std::string text = screen.row_text(row);
    // For a blank row the search gives npos, and npos + 1 wraps to 0, so the text comes out empty.
    rows.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
  }
  return rows;
}

TEST(Screen, BringsTheCursorsRowToTheBottomWithTheRowsAboveIt) {
  Screen screen(4, 7);
  // The cursor ends on row 3 of 4, so the rows shift down by one and a blank row comes in on top.
  screen.write("yksi\r\nkaksi\r\nkol");
  screen.bring_cursor_row_to_bottom();
  EXPECT_EQ(screen.cursor_row(), 4);
  EXPECT_EQ(screen.cursor_column(), 4);
  EXPECT_EQ(trimmed_rows(screen), (std::vector<std::string>{"", "yksi", "kaksi", "kol"}));
  EXPECT_TRUE(screen.history().empty()) << "no row left the screen";
  // With the cursor already on the bottom row a second call changes nothing.
  screen.bring_cursor_row_to_bottom();
  EXPECT_EQ(trimmed_rows(screen), (std::vector<std::string>{"", "yksi", "kaksi", "kol"}));
}

// The first two letters of each row of the history, oldest first.
std::vector<std::string> history_heads(const Screen& screen) {
  std::vector<std::string> heads;
  for (const Screen::Row& row : screen.history())
    heads.push_back(std::string(1, static_cast<char>(row[0].ch)) + static_cast<char>(row[1].ch));
  return heads;
}

TEST(Screen, KeepsTheRowsThatLeaveItsTopInOneHistory) {
  Screen screen(2, 7);
  screen.write("one\r\ntwo");
  screen.move_cursor(1, 1);
  screen.set_attr(12);
  screen.write("O");  // changed before it goes: kept as it was when it went
  screen.move_cursor(1, 2);
  // Row 2 is the bottom, so each of the three line feeds pushes a row out: first the changed one,
  // then two, then three. The last text stays in view.
  screen.write("\r\nthree\r\nfour\r\n");
  EXPECT_EQ(history_heads(screen), (std::vector<std::string>{"On", "tw", "th"}));
  EXPECT_EQ(screen.history().front()[0].attr, 12);
  EXPECT_EQ(screen.scrolled_rows_kept(), 3u);
  screen.reset_counts();
  EXPECT_EQ(screen.history().size(), 3u) << "taking the counts keeps the history";
  EXPECT_EQ(screen.scrolled_rows_kept(), 0u);

  // A lower window drops its top rows into the history, before the rows scrolled off since.
  Screen lower(3, 7);
  // Four line feeds on three rows scroll off a1 and b2, and c3, d4 and e5 stay in view.
  lower.write("a1\r\nb2\r\nc3\r\nd4\r\ne5");
  lower.reset_counts();
  // Scrolls off c3, the only row to go since the reset. The resize then drops d4 and e5, which
  // must land before it.
  lower.write("\r\nf6");
  lower.resize(1);
  EXPECT_EQ(history_heads(lower), (std::vector<std::string>{"a1", "b2", "d4", "e5", "c3"}));
  EXPECT_EQ(lower.scrolled_rows_kept(), 1u);

  // The cursor is on the bottom row, so all 1005 line feeds scroll: the count reaches 1005 while
  // the history stops at 1000.
  screen.write(std::string(Screen::kKeptRows + 5, '\n'));
  EXPECT_EQ(screen.history().size(), Screen::kKeptRows);  // the newest ones
  EXPECT_EQ(screen.scrolls(), static_cast<int>(Screen::kKeptRows) + 5);
  EXPECT_EQ(screen.scrolled_rows_kept(), Screen::kKeptRows);
  screen.clear();
  EXPECT_TRUE(screen.history().empty());
}

TEST(Screen, ClearUsesCurrentAttributeAndHomesCursor) {
  Screen screen(25, 7);
  screen.write("hello");
  screen.set_attr(12);
  screen.clear();
  EXPECT_EQ(screen.cell(1, 1), (Cell{' ', 12}));
  // The last cell of the grid was never written, so its new attribute shows that the clear reaches
  // beyond the text.
  EXPECT_EQ(screen.cell(80, 25), (Cell{' ', 12}));
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.cursor_row(), 1);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(Screen, DrawnBytesTakeTheCurrentAttributeAndWrap) {
  Screen screen(25, 7);
  screen.set_attr(0x9E);
  // 80 characters fill row 1 and the 81st opens row 2. The zero byte is added as a counted string,
  // since a literal would end at it. Bytes 0, 1 and 255 are drawn like letters.
  screen.write(std::string(81, 'x') + std::string(1, '\0') + "\x01\xff");
  EXPECT_EQ(screen.cell(80, 1), (Cell{'x', 0x9E}));
  EXPECT_EQ(screen.cell(1, 2), (Cell{'x', 0x9E}));
  EXPECT_EQ(screen.cell(2, 2), (Cell{0, 0x9E}));
  EXPECT_EQ(screen.cell(3, 2), (Cell{1, 0x9E}));
  EXPECT_EQ(screen.cell(4, 2), (Cell{0xFF, 0x9E}));
  // The first cell past the text keeps the attribute from construction: set_attr alone recolours
  // nothing.
  EXPECT_EQ(screen.cell(5, 2), (Cell{' ', 7}));
}

TEST(Screen, MovesOffTheScreenStopAtItsEdge) {
  Screen screen(25, 7);
  screen.move_cursor(0, 99);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(screen.cursor_row(), 25);
  screen.move_cursor(81, -3);
  EXPECT_EQ(screen.cursor_column(), 80);
  EXPECT_EQ(screen.cursor_row(), 1);
}

TEST(Screen, ClearForgetsScrollsButNotRings) {
  Screen screen(2, 7);
  // The first line feed only reaches row 2; the other two scroll.
  screen.write("\n\n\n\a");
  EXPECT_EQ(screen.scrolls(), 2);
  screen.clear();
  EXPECT_EQ(screen.scrolls(), 0);
  EXPECT_EQ(screen.rings(), 1);
  EXPECT_TRUE(screen.cleared());
  // Rings outlast a clear and go back to zero only here, together with the cleared flag.
  screen.reset_counts();
  EXPECT_FALSE(screen.cleared());
  EXPECT_EQ(screen.rings(), 0);
}

TEST(Screen, ResizeKeepsTheRowsUpToTheCursor) {
  const struct {
    const char* name;
    int rows, cursor_row, new_rows;
    int want_cursor_row;
    char want_top;  // the letter of the row now on top; rows hold 'a', 'b', ... from the top
  } cases[] = {
      {"shrink with the cursor at the bottom", 5, 5, 3, 3, 'c'},
      {"shrink with the cursor near the top", 5, 2, 3, 2, 'a'},
      {"grow", 3, 3, 5, 3, 'a'},
  };
  for (const auto& c : cases) {
    Screen screen(c.rows, 7);
    // One letter at the start of each row, placed by moves, so that filling the screen scrolls
    // nothing.
    for (int row = 1; row <= c.rows; ++row) {
      screen.move_cursor(1, row);
      screen.put(static_cast<std::uint8_t>('a' + row - 1));
    }
    screen.move_cursor(1, c.cursor_row);
    screen.resize(c.new_rows);
    EXPECT_EQ(screen.rows(), c.new_rows) << c.name;
    EXPECT_EQ(screen.cursor_row(), c.want_cursor_row) << c.name;
    EXPECT_EQ(screen.cell(1, 1).ch, c.want_top) << c.name;
    // The kept rows are consecutive: with c on top of three rows the bottom one holds e. A grown
    // screen has blank rows at its end instead.
    EXPECT_EQ(screen.cell(1, c.new_rows).ch,
              c.new_rows > c.rows ? ' ' : static_cast<char>(c.want_top + c.new_rows - 1))
        << c.name;
  }
}

// Each operation on a screen of three rows, one letter per kind: w writes its text, u moves the
// cursor up a row, f is a pause (finish_rows), c clears.
TEST(Screen, ReportsEachRowOnceItIsFinished) {
  struct Step {
    char kind;
    std::string text;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> want;  // trimmed
  };
  // In the scrolling case five line feeds on three rows leave 1, 2 and 3 in the history and 4 and
  // 5 on the grid, and the report has to join both in order. In the moved back case the full row
  // of blanks is withdrawn by the move up, so only the text written over it is reported.
  const Case cases[] = {
      {"a line end finishes its row at the next write", {{'w', "yksi\r\n"}, {'w', "kaksi"}}, {"yksi"}},
      {"only at the next write or pause", {{'w', "yksi\r\n"}}, {}},
      {"a pause finishes it", {{'w', "yksi\r\n"}, {'f', ""}}, {"yksi"}},
      {"as it stood at the end of the write that left it",
       {{'w', "yksi\r\nkaksi"}, {'w', "\r\n"}, {'f', ""}},
       {"yksi", "kaksi"}},
      {"a row written full and moved back into is not finished",
       {{'w', std::string(80, ' ')}, {'u', ""}, {'w', "kolme\r\n"}, {'f', ""}},
       {"kolme"}},
      {"rows scrolled off during one write",
       {{'w', "1\r\n2\r\n3\r\n4\r\n5\r\n"}, {'f', ""}},
       {"1", "2", "3", "4", "5"}},
      {"a clear finishes the rows first", {{'w', "yksi\r\n"}, {'c', ""}, {'f', ""}}, {"yksi"}},
  };
  for (const Case& c : cases) {
    Screen screen(3, 7);
    std::vector<std::string> got;
    // Destroying a Screen reports nothing, so a row still waiting after the last step is missing
    // from got, as the second case expects.
    screen.report_finished_rows(
        [&](std::string_view row) { got.emplace_back(row.substr(0, row.find_last_not_of(' ') + 1)); });
    for (const Step& step : c.steps) {
      if (step.kind == 'w') screen.write(step.text);
      if (step.kind == 'u') screen.move_cursor(1, screen.cursor_row() - 1);
      if (step.kind == 'f') screen.finish_rows();
      if (step.kind == 'c') screen.clear();
    }
    EXPECT_EQ(got, c.want) << c.name;
  }
}

}  // namespace
}  // namespace velmora
