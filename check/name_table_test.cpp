#include "check/name_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

std::vector<Category> named(const std::vector<std::string>& names) {
  std::vector<Category> categories(names.size());
  for (std::size_t c = 0; c < names.size(); ++c) categories[c].name = names[c];
  return categories;
}

// Lookup as expansion does it: A-Z case ignored, nothing else, the first of a name in file order; names
// alike in the bytes the hash folds ("@" and "`", "\x84" and "\xa4") and long names alike in their first
// eight bytes stay apart.
TEST(NameTable, FindsTheFirstNameEqualInTheCaseOfAToZ) {
  const std::vector<Category> categories =
      named({"TASOT", "Tervehdys", "TERVEHDYS", "a@b", "s\x84\x84", "PITKAN_NIMEN_ALKU_1",
             "PITKAN_NIMEN_ALKU_2", "", "tyhja ", "S\x8e\x8e"});
  const NameTable table(categories);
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
  for (const auto& c : cases) EXPECT_EQ(table.find(c.name), c.want) << c.name;
  EXPECT_EQ(table.first_of_names(), (std::vector<int>{0, 1, 1, 3, 4, 5, 6, 7, 8, 9}));
}

// Many names, so that probing runs past full slots and wraps around the table.
TEST(NameTable, ManyNamesEachFoundAsItself) {
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("N" + std::to_string(i * 7919 % 100000));
  names.push_back("n0");  // hidden by "N0"
  const std::vector<Category> categories = named(names);
  const NameTable table(categories);
  for (std::size_t c = 0; c + 1 < names.size(); ++c) ASSERT_EQ(table.find(names[c]), static_cast<int>(c));
  EXPECT_EQ(table.first_of_names().back(), 0);
  EXPECT_EQ(table.find("N100000"), kNoCategory);
}

}  // namespace
}  // namespace velmora
