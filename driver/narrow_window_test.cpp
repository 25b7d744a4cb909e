#include <gtest/gtest.h>

#include "driver/driver_test_support.h"

namespace velmora {
namespace {

using driver_test::fixture_file;
using driver_test::ProgramRun;
using driver_test::room_script;

TEST(NarrowWindow, TheRoomsFirstRowsSayOnceThatTheWindowIsTooNarrow) {
  struct Case {
    int width;
    std::vector<std::string> notice;
  };
  // The notice has 39 characters and just fills the 39-column window. At 20 columns "kapea:" would
  // make the first row 22 long, so it wraps.
  const Case cases[] = {
      {80, {}},
      {40, {}},
      {39, {"Ikkuna on liian kapea: rivit katkeavat."}},
      {20, {"Ikkuna on liian", "kapea: rivit", "katkeavat."}},
  };
  for (const Case& c : cases) {
    ProgramRun run(room_script(20));
    run.console.set_columns(c.width);
    run.console.add_keys(16 * 101, "q\r");  // after the first room event
    run.start({"-nN", "-aTK", "-f" + fixture_file()});
    ASSERT_EQ(run.result.status, 0);
    std::vector<std::string> want{"Ladataan kategoria TASOT...", "Ladataan kategoria MUUT...", ""};
    want.insert(want.end(), c.notice.begin(), c.notice.end());
    want.insert(want.end(), {"( 1) Aarre      : taso nelja", "(101)TK         :"});
    EXPECT_EQ(run.rows(), want) << c.width;
  }
}

}  // namespace
}  // namespace velmora
