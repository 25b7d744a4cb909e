// The phrase data file shipped with the program.
#include <gtest/gtest.h>

#include <set>

#include "phrases/expand.h"
#include "phrases/loader.h"
#include "phrases/phrase_test_support.h"

namespace velmora {
namespace {

PhraseDatabase shipped() {
  phrase_test::RecordingStreams streams;
  LoadError error;
  std::optional<PhraseDatabase> db =
      load_phrase_database(VELMORA_SOURCE_DIR "/data/VELMORA.DAT", streams, error);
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
      for (std::size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at)) {
        const std::size_t close = line.find('@', at + 1);
        ASSERT_NE(close, std::string::npos) << "an @ without its closing @";
        const std::string name = line.substr(at + 1, close - at - 1);
        const Category* named = find_category(db, name);
        ASSERT_NE(named, nullptr) << "no category " << name;
        EXPECT_FALSE(named->lines.empty()) << name;
        at = close + 1;
      }
    }
  }
  EXPECT_GE(lines, 300u);
}

TEST(ShippedData, EveryLevelTemplateExpandsFully) {
  const PhraseDatabase db = shipped();
  SeededRandom random(12345);
  for (int level = 0; level < 10; ++level) {
    for (int n = 0; n < 200; ++n) {
      std::string message;
      expand_template(message, level_template(db, level), db, random);
      EXPECT_FALSE(message.empty()) << "level " << level;
      EXPECT_EQ(message.find('@'), std::string::npos) << message;
    }
  }
}

TEST(ShippedData, FewMessagesRepeatOverFiveHundredAtMixedLevels) {
  const PhraseDatabase db = shipped();
  for (std::uint64_t seed : {1u, 2u, 3u, 1234567u, 987654321u}) {
    SeededRandom random(seed);
    std::set<std::string> seen;
    int repeats = 0;
    for (int n = 0; n < 500; ++n) {
      std::string message;
      expand_template(message, level_template(db, random.next() % 10), db, random);
      if (!seen.insert(message).second) ++repeats;
    }
    EXPECT_LT(repeats, 50) << "seed " << seed;
  }
}

}  // namespace
}  // namespace velmora
