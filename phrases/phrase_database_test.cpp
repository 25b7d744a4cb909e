/*
 * Checks name lookup on a small database loaded from text, each case giving the stored spelling
 * expected back or nullptr for a miss.
 */
#include "phrases/phrase_database.h"

#include <gtest/gtest.h>

#include "phrases/phrase_test_support.h"

namespace velmora {
namespace {

TEST(FindCategory, IgnoresTheCaseOfAToZOnlyAndTakesTheFirstMatch) {
  // ÄITI (0x8E) and äiti (0x84) are different names; "Tervehdys" comes twice.
  const PhraseDatabase db = phrase_test::load_valid(
      "K=5\nTASOT=10\n" + phrase_test::ten_templates() +
      "Tervehdys=1\nensimmäinen\n\x8EITI=1\niso\n\x84iti=1\npieni\nTERVEHDYS=1\ntoinen\n");
  // The names with a byte above 0x7F change the case of their ASCII letters only. A trailing
  // space, an empty name and a mere beginning of a name must all miss.
  const std::pair<std::string, const char*> cases[] = {
      {"TERVEHDYS", "Tervehdys"}, {"tervehdys", "Tervehdys"},
      {"tErVeHdYs", "Tervehdys"}, {"\x8Eiti", "\x8EITI"},
      {"\x84ITI", "\x84iti"},     {"tasot", "TASOT"},
      {"TERVEHDYS ", nullptr},    {"", nullptr},
      {"TERVEHDY", nullptr},
  };
  for (const auto& [name, want] : cases) {
    SCOPED_TRACE(name);
    const Category* found = find_category(db, name);
    if (want == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->name, want);
    }
  }
  // The two categories of this name hold different lines, so the line proves the earlier one was
  // returned.
  EXPECT_EQ(find_category(db, "TERVEHDYS")->lines.front(), "ensimmäinen");
}

}  // namespace
}  // namespace velmora
