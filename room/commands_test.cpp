/*
 * Runs commands on a test console and checks three things: whether the line counted as a command,
 * what is left of it, and which rows were written. Rows are collected through the console's report
 * of finished rows rather than read off the screen, so long lists are seen whole. The shared run
 * helper also checks the cursor and the colour after every call, so each test using it covers
 * those as well.
 */
#include "room/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "room/room_test_support.h"
#include "text/decimal.h"

namespace velmora {
namespace {

using room_test::TestChat;
using room_test::trimmed;

// Runs the line as the input row 10 holds it; the rows written from there, trimmed, and whether the
// line was a command.
struct Ran {
  bool command;
  // Starts as the line given and is then changed in place by run_command, so "//kuka" ends up here
  // as "/kuka".
  std::string line;
  std::vector<std::string> rows;
};
Ran run(const std::string& line, const std::vector<int>& present = {}, int columns = 80) {
  TestChat t({}, present);
  t.console.set_columns(columns);
  // The prompt and the line are put on row 10 first and the cursor moved back to its start, so a
  // notice that failed to clear the row would show leftovers in the rows compared.
  t.console.write_text("%s", "(101)Nick       : " + line);
  t.console.move_cursor(1, 10);
  Ran ran{false, line, {}};
  // The rows as they are finished, so that rows scrolled off the screen count too.
  t.console.report_finished_rows(
      [&](std::string_view row) { ran.rows.push_back(trimmed(std::string(row))); });
  ran.command = run_command(t.console, t.chat.room, ran.line);
  t.console.finish_rows();
  EXPECT_EQ(t.console.screen().cursor_column(), 1) << line;
  // Only rows still on the screen can have their colour checked. Two rows written from row 10
  // leave the cursor on 12, so 10 and 11 are looked at; when more were written than fit above the
  // cursor, the smaller number keeps the loop from going above row 1.
  const int rows_on_screen =
      std::min<int>(static_cast<int>(ran.rows.size()), t.console.screen().cursor_row() - 1);
  for (int r = t.console.screen().cursor_row() - rows_on_screen; r < t.console.screen().cursor_row(); ++r)
    EXPECT_EQ(t.console.screen().cell(1, r).attr, 12) << line << " row " << r;
  return ran;
}

TEST(Commands, WhichLinesAreCommands) {
  struct Case {
    std::string line;
    bool command;
    std::string line_after;  // as it goes on to be sent, for a line that is no command
  };
  // An unknown word such as "/sano" still counts as a command, so a mistyped one is not sent to
  // the room. The slash must be the first character, which is why "5>/kuka" is left as text.
  const Case cases[] = {
      {"/kuka", true, ""},
      {"/KUKA", true, ""},
      {"/who", true, ""},
      {"/kuka tuolla", true, ""},
      {"/apua", true, ""},
      {"/Help", true, ""},
      {"/sano moi", true, ""},
      {"//kuka", false, "/kuka"},
      {"//", false, "/"},
      {"/", false, "/"},
      {"/ moi", false, "/ moi"},
      {"kuka /kuka", false, "kuka /kuka"},
      {"5>/kuka", false, "5>/kuka"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    const Ran ran = run(c.line, {4});
    EXPECT_EQ(ran.command, c.command) << c.line;
    if (c.command) {
      EXPECT_FALSE(ran.rows.empty()) << c.line;
    } else {
      EXPECT_EQ(ran.line, c.line_after) << c.line;
      EXPECT_TRUE(ran.rows.empty()) << c.line;
    }
  }
}

TEST(Commands, AnUnknownWordSaysSo) {
  EXPECT_EQ(run("/sano moi").rows, std::vector<std::string>{"Tuntematon komento: /sano (katso /apua)"});
  // At 40 columns a row breaks at its last space that fits, and a word longer than a row is cut.
  EXPECT_EQ(
      run("/" + std::string(30, 'x'), {}, 40).rows,
      (std::vector<std::string>{"Tuntematon komento:", "/" + std::string(30, 'x') + " (katso", "/apua)"}));
  // A row holds 39 characters here: the slash and 38 letters fill one, and the other 12 letters
  // begin the next.
  EXPECT_EQ(run("/" + std::string(50, 'x'), {}, 40).rows,
            (std::vector<std::string>{"Tuntematon komento:", "/" + std::string(38, 'x'),
                                      std::string(12, 'x') + " (katso /apua)"}));
}

TEST(Commands, KukaListsThePresentInOrderOfArrival) {
  // Padded to the full 32 columns of an entry, as it stands when another follows on its row. The
  // name ends at column 29, so substr(0, 29) is the same entry at the end of a row.
  const std::string tumppi = "( 5) Tumppi   Tuomas Lepp\x84nen   ";
  const std::string pepe = "(11) Pepe     Pertti Koivikko";
  const std::string toni = "(49) Pepe     Toni Karvonen";
  struct Case {
    std::vector<int> present;
    int columns;
    std::vector<std::string> rows;
  };
  // Anuliini fills the alias field of eight, leaving only the separating space before the name.
  // The room {48, 4} shows that arrival decides the order, not the roster.
  const Case cases[] = {
      {{}, 80, {"Paikalla ei ole ket\x84\x84n."}},
      {{4}, 80, {"Paikalla 1 k\x84ytt\x84j\x84:", "( 5) Tumppi   Tuomas Lepp\x84nen"}},
      {{33}, 80, {"Paikalla 1 k\x84ytt\x84j\x84:", "(34) Anuliini Anu Kaskinen"}},
      {{4, 10, 48}, 80, {"Paikalla 3 k\x84ytt\x84j\x84\x84:", tumppi + "  " + pepe, toni}},
      {{48, 4},
       80,
       {"Paikalla 2 k\x84ytt\x84j\x84\x84:", "(49) Pepe     Toni Karvonen       " + tumppi.substr(0, 29)}},
      {{4, 10, 48}, 40, {"Paikalla 3 k\x84ytt\x84j\x84\x84:", tumppi.substr(0, 29), pepe, toni}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run("/kuka", c.present, c.columns).rows, c.rows) << c.present.size() << " at " << c.columns;
  }
}

// A whole room, drawn as the room draws it: every present user once, in the room's order, in rows
// that fit the width.
TEST(Commands, KukaAgreesWithTheRoomAtEachWidth) {
  for (int columns : {80, 40}) {
    TestChat t(std::vector<int>(200, 0));
    t.console.set_columns(columns);
    // A source of its own with a fixed seed picks the 45 users, so both widths list the same room.
    SeededRandom random(7);
    while (t.chat.room.count < 45) add_random_user(t.chat.room, random);
    std::vector<std::string> rows;  // more than the screen holds
    t.console.report_finished_rows(
        [&](std::string_view row) { rows.push_back(room_test::trimmed(std::string(row))); });
    std::string line = "/who";
    ASSERT_TRUE(run_command(t.console, t.chat.room, line));
    t.console.finish_rows();
    // A heading, then two entries per row at 80 columns, 23 rows with the last half full, or one
    // per row at 40.
    ASSERT_EQ(rows.size(), columns == 80 ? 1 + 23u : 1 + 45u) << columns << " columns";
    EXPECT_EQ(rows[0], "Paikalla 45 k\x84ytt\x84j\x84\x84:");
    std::vector<std::string> listed;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const std::string& row = rows[r];
      EXPECT_LT(row.size(), static_cast<std::size_t>(columns)) << row;
      // Each "(" is taken as the start of a node tag, whose first four characters, such as "( 5)",
      // identify the user. This holds as long as no listed name contains a parenthesis.
      for (std::size_t at = row.find('('); at != std::string::npos; at = row.find('(', at + 1))
        listed.push_back(row.substr(at, 4));
    }
    std::vector<std::string> present;
    for (int i = 0; i < t.chat.room.count; ++i)
      present.push_back("(" + right_aligned(t.chat.room.present[static_cast<std::size_t>(i)] + 1, 2) + ")");
    // Comparing the whole lists in order catches a user left out, listed twice or out of place.
    EXPECT_EQ(listed, present) << columns << " columns";
  }
}

TEST(Commands, ApuaNamesTheCommandsAddressesAndKeys) {
  for (int columns : {80, 40}) {
    const std::vector<std::string> rows = run("/apua", {}, columns).rows;
    std::string all;
    for (const std::string& row : rows) {
      // The limit is 40 at both widths, because the help is one fixed set of rows that must fit
      // the narrow layout unbroken.
      EXPECT_LT(row.size(), 40u) << row;
      all += row + "\n";
    }
    for (const char* named : {"/kuka", "/who", "/apua", "/help", "//", "5>", "5:", "Pepe>", "@X", "=X",
                              "lopeta", "quit", "exit", "Tab", "Alt-b", "Ctrl-Vasen", "Yl\x94s"})
      EXPECT_NE(all.find(named), std::string::npos) << named;
  }
}

}  // namespace
}  // namespace velmora
