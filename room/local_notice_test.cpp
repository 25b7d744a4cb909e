/*
 * Checks the row breaking on plain strings, then both notices as they land on a memory console
 * whose cursor starts on row 10.
 */
#include "room/local_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/colours.h"
#include "room/room_test_support.h"

namespace velmora {
namespace {

using room_test::trimmed;

TEST(LocalNotice, RowsBrokenAtSpaces) {
  struct Case {
    const char* text;
    std::size_t width;
    std::vector<std::string_view> rows;
  };
  const Case cases[] = {
      {"", 10, {""}},
      {"mahtuu kokonaan", 15, {"mahtuu kokonaan"}},
      {"yksi kaksi kolme", 10, {"yksi kaksi", "kolme"}},  // the space just past the width breaks it
      {"yksi kaksi kolme", 9, {"yksi", "kaksi", "kolme"}},
      {"pitkasana lyhyt", 4, {"pitk", "asan", "a", "lyhy", "t"}},  // no space that fits: cut
      {" alkaa", 3, {" al", "kaa"}},                               // not at the row's first space
      {"x", 0, {"x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(rows_broken_at_spaces(c.text, c.width), c.rows) << c.text;
}

TEST(LocalNotice, ALongNoticeGoesOnUnderItInLightRed) {
  room_test::TestChat t({});
  t.console.set_columns(40);
  // The command would end at character 44, too far for the row, so the break falls at the space
  // after the first 19; the 38 characters left fit on one row.
  print_local_notice(t.console, "Tuntematon komento: /hyvinkinpitkasanaseuraa (katso /apua)");
  EXPECT_EQ(t.row(10), "Tuntematon komento:");
  EXPECT_EQ(t.row(11), "/hyvinkinpitkasanaseuraa (katso /apua)");
  EXPECT_EQ(t.console.screen().cell(1, 11).attr, kAttrLightRed);
  EXPECT_EQ(t.console.screen().cursor_row(), 12);
}

TEST(LocalNotice, TheNarrowWindowNoticeFitsTheWindowEvenWhereAWordIsWider) {
  room_test::TestChat t({});
  t.console.set_columns(8);
  // At 8 columns "on liian" fills a row exactly, as the space after it may lie just past the
  // width, while "katkeavat." has 10 characters and no space, so it is cut after 8.
  print_narrow_window_notice(t.console);
  std::vector<std::string> rows;
  for (int r = 10; r < t.console.screen().cursor_row(); ++r) rows.push_back(t.row(r));
  EXPECT_EQ(rows, (std::vector<std::string>{"Ikkuna", "on liian", "kapea:", "rivit", "katkeava", "t."}));
}

}  // namespace
}  // namespace velmora
