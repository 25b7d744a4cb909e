/*
 * Table and scenario tests of Tab completion. Each builds a room from roster indexes and an input
 * line with its cursor, calls complete_alias once per Tab and compares the line afterwards. The
 * cycle is carried from one call to the next, since it is what lets a second Tab go on from the
 * first instead of starting over.
 */
#include "room/alias_completion.h"

#include <gtest/gtest.h>

#include <vector>

#include "room/room_test_support.h"

namespace velmora {
namespace {

using room_test::room_of;

// Users by roster index: 3 Ellu, 4 Tumppi, 10 Pepe, 13 Tintti, 18 Eppu, 36 Pekkis, 48 Pepe again.
TEST(AliasCompletion, TabsInARow) {
  struct Case {
    const char* name;
    std::vector<int> present;  // in order of arrival
    std::string text;
    std::size_t cursor;
    int tabs;
    std::string want_text;
    std::size_t want_cursor;
  };
  // The wanted cursor stands just past what was put in. In "moi tu kuka" the word starts at 4 and
  // "Tumppi " is 7 long, hence 11, with the text's own space after the added one.
  const Case cases[] = {
      {"one match at the start of the line", {3, 4}, "tu", 2, 1, "Tumppi: ", 8},
      {"mid-line: a space after it", {3, 4}, "moi tu", 6, 1, "moi Tumppi ", 11},
      {"the text after the cursor stays", {4}, "moi tu kuka", 6, 1, "moi Tumppi  kuka", 11},
      {"a whole alias completes too", {4}, "TUMPPI", 6, 1, "Tumppi: ", 8},
      {"in order of arrival, not of the roster", {13, 4}, "t", 1, 1, "Tintti: ", 8},
      {"the second Tab: the next user", {4, 13}, "t", 1, 2, "Tintti: ", 8},
      {"after the last: the word as typed", {4, 13}, "t", 1, 3, "t", 1},
      {"and round again", {4, 13}, "t", 1, 4, "Tumppi: ", 8},
      {"one alias for two users: shown once", {10, 36, 48}, "pe", 2, 2, "Pekkis: ", 8},
      {"after the last of one alias: back to the word", {10, 48}, "pe", 2, 2, "pe", 2},
      {"no alias begins with it", {3, 4}, "zz", 2, 1, "zz", 2},
      {"nobody present", {}, "t", 1, 1, "t", 1},
      {"after a space: nothing to complete", {4}, "moi ", 4, 1, "moi ", 4},
      {"on an empty line", {4}, "", 0, 1, "", 0},
      {"the word before the cursor only", {4, 3}, "e tu", 1, 1, "Ellu:  tu", 6},
  };
  for (const Case& c : cases) {
    const Room room = room_of(c.present);
    InputLine line{c.text, c.cursor};
    // A fresh cycle per case, shared by all its Tabs, so no run leaks into the next case.
    std::optional<AliasCompletion> cycle;
    for (int i = 0; i < c.tabs; ++i) complete_alias(line, room, cycle);
    EXPECT_EQ(line.text, c.want_text) << c.name;
    EXPECT_EQ(line.cursor, c.want_cursor) << c.name;
  }
}

TEST(AliasCompletion, AUserWhoLeftBetweenTabsIsSkipped) {
  Room room = room_of({4, 13, 24});  // Tumppi, Tintti, Timppa
  InputLine line{"t", 1};
  std::optional<AliasCompletion> cycle;
  complete_alias(line, room, cycle);
  EXPECT_EQ(line.text, "Tumppi: ");
  // The cycle still holds Tumppi as shown, though the new room lacks that user. The next Tab must
  // neither stop there nor fall back to the typed word.
  room = room_of({13, 24});  // Tumppi left
  complete_alias(line, room, cycle);
  EXPECT_EQ(line.text, "Tintti: ");
  complete_alias(line, room, cycle);
  EXPECT_EQ(line.text, "Timppa: ");
}

TEST(AliasCompletion, ACompletionThatWouldOverfillTheLineIsRefused) {
  const Room room = room_of({4});
  // The line is exactly full: kMaxInputLine - 3 letters and the 3 of " tu". Replacing "tu" with
  // "Tumppi " would need 5 more.
  InputLine line{std::string(kMaxInputLine - 3, 'x') + " tu", kMaxInputLine};
  std::optional<AliasCompletion> cycle;
  complete_alias(line, room, cycle);
  EXPECT_EQ(line.text, std::string(kMaxInputLine - 3, 'x') + " tu");
  EXPECT_EQ(line.cursor, kMaxInputLine);
}

}  // namespace
}  // namespace velmora
