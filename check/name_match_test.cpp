#include "check/name_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <numeric>
#include <string>
#include <vector>

#include "phrases/loader.h"
#include "phrases/phrase_test_support.h"
#include "text/random.h"

namespace velmora {
namespace {

// A database of the given category names, one line each, after the templates.
PhraseDatabase with_categories(const std::vector<std::string>& names) {
  std::string text = "K=" + std::to_string(names.size() + 1) + "\nTASOT=10\n" + phrase_test::ten_templates();
  for (const std::string& name : names) text += name + "=1\nx\n";
  return phrase_test::load_valid(text);
}

// The suggestion for one name asked alone.
const Category* nearest_one(const PhraseDatabase& db, std::string_view name) {
  return nearest_categories(db, std::span<const std::string_view>(&name, 1)).front();
}

std::string suggestion(const PhraseDatabase& db, const std::string& name) {
  const Category* nearest = nearest_one(db, name);
  return nearest == nullptr ? "(none)" : nearest->name;
}

TEST(NearestCategories, Suggestions) {
  const std::string long_name = "PITKAN_NIMEN_KATEGORIA_JOSSA_ON_PALJON";  // 38 characters
  std::vector<std::string> names = {"KYSYMYS", "TERVEHDYS ", "s\x84\x84", "AB",   "ABC",  "LAUSE",
                                    "LAUSEET", "lause",      long_name,   "AIKA", "HYMIO"};
  // Far from every case: many names to pass over.
  for (int i = 0; i < 3000; ++i)
    names.push_back((i % 2 ? "QZ" : "QZ_FILLER_QWERTY_") + std::to_string(i * 7919 % 100000) + "WQ");
  names.push_back(phrase_test::forty_triggers());  // a reply category, longer than other names
  const PhraseDatabase db = with_categories(names);
  const struct {
    std::string macro, want;
  } cases[] = {
      {"KYSYMSY", "KYSYMYS"},        // two neighbours swapped: one edit
      {"YKSYMSY", "KYSYMYS"},        // two swaps
      {"HYMOI", "HYMIO"},            // a swap is the one edit of a name of five
      {"hymoi", "HYMIO"},            // letter case is no edit
      {"HMYOI", "(none)"},           // two swaps are two
      {"IHYMO", "(none)"},           // a letter moved two places is two edits
      {"kysymys ", "KYSYMYS"},       // a space added, case of A-Z
      {"KYSMYS", "KYSYMYS"},         // a letter left out
      {"KYYSYMYS", "KYSYMYS"},       // a letter added
      {"KXSXMYS", "KYSYMYS"},        // two letters changed
      {"KXSXMXS", "(none)"},         // three
      {"TERVEHDYS", "TERVEHDYS "},   // only a space differs
      {"TER VEHDYS", "TERVEHDYS "},  // spaces left out first
      {"S\x8e\x8e", "s\x84\x84"},    // case beyond A-Z is no edit
      {"LAUSF", "LAUSE"},            // the first of a name in file order; "lause" hides nothing here
      {"LAUSEE", "LAUSE"},           // one edit from LAUSE beats two from LAUSEET
      {"ABD", "AB"},                 // three characters: one edit; AB and ABC as near, AB first
      {"AXD", "(none)"},             // ... and no more
      {"X", "(none)"},               // one or two characters: no edit at all
      {"AC", "(none)"},
      {"AIK", "AIKA"},
      {"PITKAN_NIMEN_KATEGORIA_JOSSA_ON_PALJ", long_name},      // long names: two left out at the end
      {"PXTKAN_NIMEN_KATEGORIA_JOSSA_ON_PAXJON", long_name},    // two changed, far apart
      {"PITKAN_NIMEN_KATEGORIAJOSSA_ON_PALJONN", long_name},    // one left out, one added
      {"XXPITKAN_NIMEN_KATEGORIA_JOSSA_ON_PALJON", long_name},  // two added first: every third moved
      {"ITKAN_NIMEN_KATEGORIA_JOSSA_ON_PALJONX", long_name},    // one left out first, one added last
      {"PITKAN_NIMEN_KATEGORIA", "(none)"},
      {"", "(none)"},
      {phrase_test::forty_triggers().substr(1), "(none)"},  // no macro draws from a reply category
  };
  for (const auto& c : cases) EXPECT_EQ(suggestion(db, c.macro), c.want) << c.macro;
}

TEST(NearestCategories, KysymysInTheShippedFile) {
  phrase_test::RecordingStreams streams;
  LoadError error;
  const std::optional<PhraseDatabase> db =
      load_phrase_database(VELMORA_SOURCE_DIR "/data/VELMORA.DAT", streams, error);
  ASSERT_TRUE(db) << describe(error);
  EXPECT_EQ(suggestion(*db, "KYSYMSY"), "KYSYMYS");
}

// Edit distance with the same case folding, a swap of neighbours one edit, over the whole table, for
// the names of this test (A-Z only).
int distance(const std::string& a, const std::string& b) {
  std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
  auto same = [](char x, char y) { return std::toupper(x) == std::toupper(y); };
  for (std::size_t i = 0; i <= a.size(); ++i) {
    for (std::size_t j = 0; j <= b.size(); ++j) {
      if (i == 0 || j == 0) {
        d[i][j] = static_cast<int>(i + j);
        continue;
      }
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + !same(a[i - 1], b[j - 1])});
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The first name at the least edit distance from macro, within the edits allowed for its length
// (at most two, one per three letters), or "(none)"; and that distance.
std::pair<std::string, int> nearest_by_distance(const std::string& macro,
                                                const std::vector<std::string>& names) {
  const int edits = std::min<int>(2, static_cast<int>(macro.size() / 3));
  std::string want = "(none)";
  int best = edits + 1;
  for (const std::string& name : names) {
    const int d = distance(macro, name);
    if (d < best) {
      best = d;
      want = name;
    }
  }
  return {want, best};
}

// What comparing against every name with a plain edit distance finds, for short names, long names and
// the lengths between.
TEST(NearestCategories, AsComparingWithEveryName) {
  SeededRandom random(5);
  auto word = [&](std::size_t length) {
    std::string w;
    for (std::size_t i = 0; i < length; ++i) w += static_cast<char>("ABCab"[random.next() % 5]);
    return w;
  };
  std::vector<std::string> names;
  for (int i = 0; i < 150; ++i) {
    std::string name = word(3 + random.next() % 20);
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& n) { return distance(n, name) == 0; }))
      names.push_back(name);
  }
  const PhraseDatabase db = with_categories(names);
  for (int i = 0; i < 600; ++i) {
    const std::string macro = word(1 + random.next() % 24);
    const auto [want, best] = nearest_by_distance(macro, names);
    if (best == 0) continue;  // a name itself, found by lookup before any suggestion
    const Category* got = nearest_one(db, macro);
    EXPECT_EQ(got == nullptr ? "(none)" : got->name, want) << macro;
  }
}

// The same for misspellings of names over many letters, where an edit brings in or takes away a letter
// that the rest of the name lacks, or swaps two: the names passed over without measuring must be the far ones
// only.
TEST(NearestCategories, MisspeltNamesAsComparingWithEveryName) {
  SeededRandom random(17);
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZab_0123456789";
  auto letter = [&] { return letters[random.next() % letters.size()]; };
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    std::string name;
    for (std::size_t k = 3 + random.next() % 12; k > 0; --k) name += letter();
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& n) { return distance(n, name) == 0; }))
      names.push_back(name);
  }
  const PhraseDatabase db = with_categories(names);
  int suggested = 0;
  for (int i = 0; i < 2000; ++i) {
    std::string macro = names[random.next() % names.size()];
    for (int e = 1 + static_cast<int>(random.next() % 3); e > 0 && !macro.empty(); --e) {
      const std::size_t at = random.next() % macro.size();
      switch (random.next() % 4) {
        case 0:
          macro[at] = letter();
          break;
        case 1:
          macro.erase(at, 1);
          break;
        case 2:
          if (at + 1 < macro.size()) std::swap(macro[at], macro[at + 1]);
          break;
        default:
          macro.insert(at, 1, letter());
      }
    }
    const auto [want, best] = nearest_by_distance(macro, names);
    if (best == 0) continue;  // a name itself, found by lookup before any suggestion
    const Category* got = nearest_one(db, macro);
    EXPECT_EQ(got == nullptr ? "(none)" : got->name, want) << macro;
    suggested += got != nullptr;
  }
  EXPECT_GT(suggested, 1000);  // the case would prove little if few had a suggestion
}

// A file's names asked all at once get what each gets asked alone, however their lengths mix.
TEST(NearestCategories, ManyAtOnceAsOneByOne) {
  SeededRandom random(11);
  const std::string letters = "ABab \x84\x8e_";
  auto word = [&](std::size_t length) {
    std::string w;
    for (std::size_t i = 0; i < length; ++i) w += letters[random.next() % letters.size()];
    return w;
  };
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) names.push_back("N" + word(random.next() % 24));
  const PhraseDatabase db = with_categories(names);
  std::vector<std::string> macros;
  for (int i = 0; i < 500; ++i) {
    std::string macro = names[random.next() % names.size()];
    for (int e = static_cast<int>(random.next() % 4); e > 0 && !macro.empty(); --e)
      macro[random.next() % macro.size()] = letters[random.next() % letters.size()];
    macros.push_back(random.next() % 5 == 0 ? word(random.next() % 20) : macro);
  }
  const std::vector<std::string_view> asked(macros.begin(), macros.end());
  const std::vector<const Category*> at_once = nearest_categories(db, asked);
  ASSERT_EQ(at_once.size(), macros.size());
  int suggested = 0;
  for (std::size_t i = 0; i < macros.size(); ++i) {
    EXPECT_EQ(at_once[i], nearest_one(db, macros[i])) << macros[i];
    suggested += at_once[i] != nullptr;
  }
  EXPECT_GT(suggested, 100);  // the case would prove little if few had a suggestion
}

}  // namespace
}  // namespace velmora
