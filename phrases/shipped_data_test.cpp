// The phrase data file shipped with the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "phrases/expand.h"
#include "phrases/loader.h"
#include "phrases/phrase_test_support.h"
#include "phrases/reply_category.h"
#include "text/cp437.h"

namespace velmora {
namespace {

// The path is joined to the macro as adjacent literals, so the macro must expand to a string
// literal.
constexpr const char* kShippedFile = VELMORA_SOURCE_DIR "/data/VELMORA.DAT";

// Loads the file afresh for each caller. A refusal throws with the loader's own message, which
// fails the test and says why.
PhraseDatabase shipped() {
  phrase_test::RecordingStreams streams;
  LoadError error;
  std::optional<PhraseDatabase> db = load_phrase_database(kShippedFile, streams, error);
  if (!db) throw std::runtime_error(describe(error));
  return std::move(*db);
}

TEST(ShippedData, LoadsAndEveryMacroNamesACategoryWithLines) {
  const PhraseDatabase db = shipped();
  EXPECT_GE(db.categories.size(), 15u);
  std::size_t lines = 0;
  for (const Category& category : db.categories) {
    lines += category.lines.size();
    for (std::size_t k = 0; k < category.lines.size(); ++k) {
      const std::string line(category.lines[k]);
      SCOPED_TRACE("line " + std::to_string(category.line_numbers[k]) + ": " + line);
      // at stands on an opening "@" in each round. In "a@B@c" it is 1, close is 3, the name is
      // "B", and the search goes on from 4.
      for (std::size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at)) {
        const std::size_t close = line.find('@', at + 1);
        // This has to end the test: with close at npos, close + 1 would wrap to 0 and the scan
        // would begin the line again without end.
        ASSERT_NE(close, std::string::npos) << "an @ without its closing @";
        const std::string name = line.substr(at + 1, close - at - 1);
        // Moved on before the alias check, because continue goes straight to the next find, which
        // would otherwise meet the same "@" again.
        at = close + 1;
        // The alias stands for the user answered, so it needs no category of its own.
        if (name == kAliasMacro) continue;
        const Category* named = find_category(db, name);
        ASSERT_NE(named, nullptr) << "no category " << name;
        EXPECT_FALSE(named->lines.empty()) << name;
      }
    }
  }
  // Low floors rather than exact counts, so that lines can be added or dropped without touching
  // the test.
  EXPECT_GE(lines, 300u);
}

// UTF-8, so that an author's editor shows its guide; one byte of another encoding would make the whole
// file code page 437, its names and lines a mess of box drawing.
TEST(ShippedData, IsUtf8AndLoadsAsCodePage437) {
  // Binary mode keeps the bytes as they are on disk, which is what the classification has to see.
  std::ifstream in(kShippedFile, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(classify_outside_text(bytes), OutsideText::kUtf8);
  const PhraseDatabase db = shipped();
  // The name is given in code page 437 bytes, so it is found only if loading converted the UTF-8
  // of the file.
  EXPECT_NE(find_category(db, "S\x8e\x8e"), nullptr) << "the weather's category";
  auto holds_only_letters_of_the_text = [](std::string_view text) {
    // The file's non-ASCII characters are Finnish and Swedish letters: code page 437 bytes 0x80-0x9A.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x9B; });
  };
  for (const Category& category : db.categories) {
    EXPECT_TRUE(holds_only_letters_of_the_text(category.name)) << category.name;
    for (std::string_view line : category.lines) EXPECT_TRUE(holds_only_letters_of_the_text(line)) << line;
  }
}

TEST(ShippedData, EveryLevelTemplateExpandsFully) {
  const PhraseDatabase db = shipped();
  SeededRandom random(12345);
  for (int level = 0; level < 10; ++level) {
    // Each expansion makes random choices, so one pass would see few of them. The fixed seed makes
    // all 2000 messages the same on every run.
    for (int n = 0; n < 200; ++n) {
      std::string message;
      expand_template(message, level_template(db, level), db, random);
      EXPECT_FALSE(message.empty()) << "level " << level;
      // An "@" left in the message means a macro that was not replaced.
      EXPECT_EQ(message.find('@'), std::string::npos) << message;
    }
  }
}

// Lines a new user types, and the reply category that answers each: named by its first trigger word,
// or "" for none (the fallback's).
TEST(ShippedData, RepliesAnswerWhatUsersSay) {
  const PhraseDatabase db = shipped();
  const struct {
    const char* line;
    const char* first_trigger;
  } cases[] = {
      {"moi kaikki", "MOI"},
      {"Hei!", "MOI"},
      {"huomenta", "MOI"},
      {"P\x8eIV\x8e\x8e", ""},  // no trigger: "kolme p\x84iv\x84\x84" (three days) is no greeting
      {"no heippa sitten", "HEIPPA*"},
      {"hyv\x84\x84 y\x94t\x84", "HEIPPA*"},
      {"KIITOS", "KIIT*"},
      {"kiitti paljon", "KIIT*"},
      {"mik\x84 sun nimi on?", "NIMI"},
      {"hahahaa", "HAH"},
      {":D", "HAH"},
      {"xD", "HAH"},
      {"sataako siell\x84?", "S\x8e\x8e"},
      {"onko teill\x84 lunta", "S\x8e\x8e"},
      {"mulla on n\x84lk\x84", "RUOK*"},
      {"kahvia?", "RUOK*"},
      {"mit\x84 kuuluu", "KUULUU"},
      {"miten menee", "KUULUU"},
      {"kuka sin\x84 olet", "MIT\x8e"},
      {"mist\x84 p\x84in", "MIST\x8e"},
      {"miksi niin", "MIKSI"},
      {"onko se totta", "ONKO"},
      {"sori, v\x84\x84r\x84 ikkuna", "SORI*"},
      {"anteeksi", "SORI*"},
      {"tuota noin", ""},
      {"12345", ""},
  };
  for (const auto& c : cases) {
    const Category* replies = find_reply_category(db, c.line);
    const std::string got = replies == nullptr ? "" : std::string(reply_triggers(replies->name).front());
    EXPECT_EQ(got, c.first_trigger) << c.line;
  }
  ASSERT_NE(find_fallback_reply(db), nullptr);
  int reply_categories = 0;
  for (const Category& category : db.categories) {
    if (!is_reply_category(category.name)) continue;
    ++reply_categories;
    EXPECT_GE(category.lines.size(), 10u) << category.name;
  }
  EXPECT_GE(reply_categories, 10);
}

// Every answer expands to a whole message, and some of them name the user answered.
TEST(ShippedData, EveryReplyExpandsFullyAndSomeNameTheUser) {
  const PhraseDatabase db = shipped();
  SeededRandom random(54321);
  int naming = 0;
  for (const Category& category : db.categories) {
    if (!is_reply_category(category.name)) continue;
    // Each answer is expanded directly as a template, so none depends on being drawn by chance;
    // only the macros inside it are.
    for (std::string_view line : category.lines) {
      std::string message;
      expand_template(message, line, db, random, "Nopsa");
      EXPECT_FALSE(message.empty()) << line;
      EXPECT_EQ(message.find('@'), std::string::npos) << message;
      // Counts messages, not mentions: one that has the name twice adds one.
      if (message.find("Nopsa") != std::string::npos) ++naming;
    }
  }
  EXPECT_GE(naming, 20);
}

TEST(ShippedData, FewMessagesRepeatOverFiveHundredAtMixedLevels) {
  const PhraseDatabase db = shipped();
  for (std::uint64_t seed : {1u, 2u, 3u, 1234567u, 987654321u}) {
    SeededRandom random(seed);
    // Starts empty for each seed, so a message counts as a repeat only within its own run of 500.
    std::set<std::string> seen;
    int repeats = 0;
    for (int n = 0; n < 500; ++n) {
      std::string message;
      // The level is drawn before the expansion starts, and both draw from the same generator, so
      // a seed fixes the whole run.
      expand_template(message, level_template(db, random.next() % 10), db, random);
      // insert reports false for a message already in the set. The messages A, B, A, A count as
      // two repeats.
      if (!seen.insert(message).second) ++repeats;
    }
    EXPECT_LT(repeats, 50) << "seed " << seed;
  }
}

// At every level no message takes more than 2 % of 500, and from level 2 on fewer than one in ten
// repeats an earlier one: a room where few lines can be drawn reads as a loop.
TEST(ShippedData, EachLevelVariesOverFiveHundred) {
  const PhraseDatabase db = shipped();
  for (std::uint64_t seed : {1u, 99u, 4242u}) {
    SeededRandom random(seed);
    for (int level = 0; level < 10; ++level) {
      std::map<std::string, int> drawn;
      int repeats = 0;
      for (int n = 0; n < 500; ++n) {
        std::string message;
        expand_template(message, level_template(db, level), db, random);
        if (++drawn[message] > 1) ++repeats;
      }
      const auto commonest = std::max_element(
          drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
      EXPECT_LE(commonest->second, 10) << "seed " << seed << ", level " << level << ": " << commonest->first;
      if (level >= 2) {
        EXPECT_LT(repeats, 50) << "seed " << seed << ", level " << level;
      }
    }
  }
}

// The words of a line outside its macros: none in a template that only puts lists together.
bool has_words_of_its_own(std::string_view line) {
  bool in_macro = false;
  for (char c : line) {
    if (c == '@')
      in_macro = !in_macro;
    else if (!in_macro && std::isalpha(static_cast<unsigned char>(c)))
      return true;
  }
  return false;
}

// A phrase is written once: the same line in two of the room's lists would come up twice as often and
// read as a repeat. Templates only weigh what they draw, and reply categories are their own.
TEST(ShippedData, NoRoomLineIsInTwoLists) {
  const PhraseDatabase db = shipped();
  std::map<std::string, std::string> first_list;
  for (const Category& category : db.categories) {
    if (is_reply_category(category.name)) continue;
    for (std::string_view line : category.lines) {
      if (!has_words_of_its_own(line)) continue;
      const auto [at, first] = first_list.emplace(line, category.name);
      EXPECT_TRUE(first || at->second == category.name)
          << std::string(line) << ": in " << at->second << " and " << category.name;
    }
  }
}

// The room's whispers speak to the user alone, some by name, none to a group.
TEST(ShippedData, WhispersSpeakToOnePerson) {
  const PhraseDatabase db = shipped();
  const Category* whispers = find_category(db, "?>");
  ASSERT_NE(whispers, nullptr);
  EXPECT_GE(whispers->lines.size(), 20u);
  const std::set<std::string> group_words = {"kuulkaa",  "te",        "teill\x84", "teit\x84", "ootteko",
                                             "oletteko", "tuletteko", "kaikki",    "porukka"};
  SeededRandom random(777);
  int naming = 0;
  for (std::string_view line : whispers->lines) {
    std::string message;
    expand_template(message, line, db, random, "Nopsa");
    EXPECT_EQ(message.find('@'), std::string::npos) << message;
    if (message.find("Nopsa") != std::string::npos) ++naming;
    std::istringstream words(message);
    for (std::string word; words >> word;) {
      while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back()))) word.pop_back();
      EXPECT_FALSE(group_words.contains(word)) << message;
    }
  }
  EXPECT_GE(naming, 10);
}

}  // namespace
}  // namespace velmora
