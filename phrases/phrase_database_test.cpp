#include "phrases/phrase_database.h"

#include <gtest/gtest.h>

#include "phrases/phrase_test_support.h"
#include "text/ascii_case.h"
#include "text/random.h"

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

// Against a look at every name in file order, for names that share their first eight characters or
// fewer, bytes of 128 and more among them, and names that name nothing.
TEST(FindCategory, AsLookingAtEveryName) {
  SeededRandom random(3);
  const std::string letters = "AaBb \x80\xff";
  auto name = [&] {
    std::string n = random.next() % 2 ? "KATEGORI" : "";
    for (int k = static_cast<int>(random.next() % 5); k > 0; --k)
      n += letters[random.next() % letters.size()];
    return n.empty() ? std::string("x") : n;
  };
  std::vector<std::string> names;
  std::string file;
  for (int i = 0; i < 300; ++i) {
    names.push_back(name());
    file += names.back() + "=0\n";
  }
  const PhraseDatabase db =
      phrase_test::load_valid("K=301\nTASOT=10\n" + phrase_test::ten_templates() + file);
  for (int i = 0; i < 2000; ++i) {
    const std::string asked = i % 2 ? names[random.next() % names.size()] : name();
    const Category* want = nullptr;
    for (const Category& category : db.categories)
      if (equals_ignoring_ascii_case(category.name, asked)) {
        want = &category;
        break;
      }
    EXPECT_EQ(find_category(db, asked), want) << asked;
  }
}

}  // namespace
}  // namespace velmora
