#include "room/input_line.h"

#include <gtest/gtest.h>

#include "room/room_test_support.h"

namespace velmora {
namespace {

using room_test::TestChat;

std::string digits(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('0' + i % 10);
  return text;
}

struct DrawCase {
  const char* name;
  std::string alias, tag, text;
  std::string want_row;  // the whole row, 80 columns
  int want_column;
  int want_rings;
};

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
    t.console.set_text_attr(11);
    draw_input_line(t.console, t.streams, kLocalUser, c.alias, c.tag, c.text);
    std::string want = c.want_row;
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

TEST(InputLine, DrawAtTheBottomRowNeverScrolls) {
  TestChat t({});
  t.console.move_cursor(1, 25);
  for (int pass = 0; pass < 3; ++pass) {
    draw_input_line(t.console, t.streams, kLocalUser, "Anuliinit", "   : ", digits(80));
    t.console.move_cursor(1, t.console.cursor_row());
  }
  EXPECT_EQ(t.console.screen().scrolls(), 0);
  EXPECT_EQ(t.console.screen().cursor_row(), 25);
}

TEST(InputLine, EchoShowsTheWholeTextWrapped) {
  TestChat t({});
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
