#include "check/category_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phrases/phrase_test_support.h"

namespace velmora {
namespace {

// A database of the given categories in file order, the first of them the ten templates, the others of
// one line each.
PhraseDatabase named(const std::vector<std::string>& names) {
  std::string text =
      "K=" + std::to_string(names.size()) + "\n" + names[0] + "=10\n" + phrase_test::ten_templates();
  for (std::size_t c = 1; c < names.size(); ++c) text += names[c] + "=1\nx\n";
  return phrase_test::load_valid(text);
}

// Lookup as expansion does it: A-Z case ignored, nothing else, the first of a name in file order; names
// alike but for bytes that differ in more than case ("@" and "`", "\x84" and "\xa4") and long names
// alike in their start stay apart.
TEST(CategoryNumber, FindsTheFirstNameEqualInTheCaseOfAToZ) {
  const PhraseDatabase db = named({"TASOT", "Tervehdys", "TERVEHDYS", "a@b", "s\x84\x84",
                                   "PITKAN_NIMEN_ALKU_1", "PITKAN_NIMEN_ALKU_2", "", "tyhja ", "S\x8e\x8e"});
  const struct {
    std::string name;
    int want;
  } cases[] = {
      {"tasot", 0},
      {"TERVEHDYS", 1},  // the first of the two
      {"tervehdys", 1},
      {"A@B", 3},
      {"a`b", kNoCategory},
      {"S\x84\x84", 4},
      {"s\xa4\xa4", kNoCategory},
      {"S\x8e\x8e", 9},  // case beyond A-Z is not ignored
      {"pitkan_nimen_alku_2", 6},
      {"PITKAN_NIMEN_ALKU_3", kNoCategory},
      {"", 7},
      {"TYHJA", kNoCategory},  // the space is part of the name
      {"TYHJA ", 8},
  };
  for (const auto& c : cases) EXPECT_EQ(category_number(db, c.name), c.want) << c.name;
  EXPECT_EQ(build_category_graph(db).first_of_name, (std::vector<int>{0, 1, 1, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(CategoryNumber, ManyNamesEachFoundAsItself) {
  std::vector<std::string> names{"TASOT"};
  for (int i = 0; i < 5000; ++i) names.push_back("N" + std::to_string(i * 7919 % 100000));
  names.push_back("n0");  // hidden by "N0"
  const PhraseDatabase db = named(names);
  for (std::size_t c = 0; c + 1 < names.size(); ++c)
    ASSERT_EQ(category_number(db, names[c]), static_cast<int>(c));
  EXPECT_EQ(build_category_graph(db).first_of_name.back(), 1);
  EXPECT_EQ(category_number(db, "N100000"), kNoCategory);
}

}  // namespace
}  // namespace velmora
