/*
 * Tests how a category's name yields trigger words and how a typed line picks the category that
 * answers it. The first tests check single steps from tables: reading a name, matching one trigger
 * with one word, splitting a line into words. The later ones join these steps on whole databases
 * loaded from text, and compare pointers because two categories may share a name.
 */
#include "phrases/reply_category.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phrases/phrase_test_support.h"

namespace velmora {
namespace {

using phrase_test::load_valid;
using phrase_test::ten_templates;

// A name counts only if "?" is its very first byte, so " ?MOI" does not. The rest is split at runs
// of spaces: "?  MOI   HEI " gives MOI and HEI. The fallback's single word must be exactly "*";
// with "**" or a second word the category is an ordinary reply one.
TEST(ReplyCategory, NamesBeginningWithAQuestionMark) {
  const struct {
    std::string name;
    bool reply, fallback;
    std::vector<std::string_view> triggers;
  } cases[] = {
      {"?MOI HEI TERVE", true, false, {"MOI", "HEI", "TERVE"}},
      {"?KIIT*", true, false, {"KIIT*"}},
      {"?  MOI   HEI ", true, false, {"MOI", "HEI"}},
      {"?P\x8EIV\x8E\x8E", true, false, {"P\x8EIV\x8E\x8E"}},
      {"?*", true, true, {"*"}},
      {"? *", true, true, {"*"}},
      {"?* ", true, true, {"*"}},
      {"?**", true, false, {"**"}},
      {"?* MOI", true, false, {"*", "MOI"}},
      {"?", true, false, {}},
      {"?   ", true, false, {}},
      {"?>", true, false, {}},  // the whisper category: it answers nothing
      {"?> MOI", true, false, {">", "MOI"}},
      {"MOI HEI", false, false, {}},
      {"*", false, false, {}},
      {" ?MOI", false, false, {}},
      {"MOI?", false, false, {}},
      {"", false, false, {}},
  };
  for (const auto& c : cases) {
    // The quotes make spaces at either end of the name visible in a failure message.
    SCOPED_TRACE("\"" + c.name + "\"");
    EXPECT_EQ(is_reply_category(c.name), c.reply);
    EXPECT_EQ(is_fallback_reply(c.name), c.fallback);
    EXPECT_EQ(reply_triggers(c.name), c.triggers);
    EXPECT_EQ(is_whisper_category(c.name), c.name == "?>");
  }
}

TEST(ReplyCategory, TriggersMatchWholeWordsOrPrefixesInEitherCase) {
  // A hex escape takes in every hex digit that follows it, so a digit or a letter from A to F
  // right after such a byte needs a split literal.
  const struct {
    std::string trigger, word;
    bool match;
  } cases[] = {
      {"MOI", "moi", true},
      {"MOI", "MoI", true},
      {"MOI", "moikka", false},
      {"MOI", "mo", false},
      {"KIIT*", "kiitos", true},
      {"KIIT*", "KIITTI", true},
      {"KIIT*", "kiit", true},
      {"KIIT*", "kii", false},
      {"KIIT*", "kiitos*", true},
      {"P\x8EIV\x8E\x8E", "p\x84iv\x84\x84", true},  // PÄIVÄÄ, päivää
      {"p\x84iv\x84\x84", "P\x8EIV\x8E\x8E", true},
      {"\x99KK\x99*", "\x94kk\x94set", true},  // ÖKKÖ*, ökköset
      {"CAF\x90", "caf\x82", true},            // CAFÉ, café
      {"\x85", "A", false},                    // à has no capital, and is no A
      {"PAIVAA", "p\x84iv\x84\x84", false},    // ä is not a
      {"*", "mit\x84", true},                  // the empty prefix
      {"K*I", "kii", false},                   // only a last "*" is a prefix mark
      {"MOI", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.trigger + " / " + c.word);
    EXPECT_EQ(trigger_matches(c.trigger, c.word), c.match);
  }
}

// Separators standing together give no empty words, and words keep their case and order: "klo
// 12:30" splits at the space and the colon into three.
TEST(ReplyCategory, TheWordsOfALineAreItsRunsOfLettersAndDigits) {
  const struct {
    std::string line;
    std::vector<std::string_view> words;
  } cases[] = {
      {"moi, mit\x84 kuuluu?", {"moi", "mit\x84", "kuuluu"}},
      {"klo 12:30", {"klo", "12", "30"}},
      {"  Nopsa:n\tkanssa ", {"Nopsa", "n", "kanssa"}},
      {"\x8E\x8Eli\x94!", {"\x8E\x8Eli\x94"}},  // ÄÄliö
      {"a_b-c'd", {"a", "b", "c", "d"}},
      {"caf\x82\xB3ok", {"caf\x82", "ok"}},  // a box-drawing line is no letter
      {"--- !! ???", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(words_of_line(c.line), c.words);
  }
}

// The fallback stands first, an ordinary category among the reply ones, ?MOI again at the end.
const PhraseDatabase kReplies = load_valid(
    "K=8\nTASOT=10\n" + ten_templates() +
    "?*=1\nmit\x84?\n?MOI HEI TERVE=1\nmoi\n?KIIT*=1\nole hyv\x84\nTERVE=1\nx\n?P\x8EIV\x8E\x8E=1\np\n"
    "?=1\ntyhj\x84\n?KUKA=0\n?MOI=1\ntoinen\n");

// For "kiitos ja terve" the category with TERVE stands before ?KIIT* in the file, so it wins
// though its word comes later in the line. For "terve hei" both words belong to one category, and
// HEI wins as the earlier trigger in its header.
TEST(ReplyCategory, TheFirstReplyCategoryInFileOrderWithAMatchingWordAnswers) {
  const struct {
    std::string line;
    const char* want;  // nullptr: none
    std::string trigger, word;
  } cases[] = {
      {"moi", "?MOI HEI TERVE", "MOI", "moi"},
      {"no MOI kaikille", "?MOI HEI TERVE", "MOI", "MOI"},
      {"kiitti!", "?KIIT*", "KIIT*", "kiitti"},
      {"Kiitos paljon", "?KIIT*", "KIIT*", "Kiitos"},
      // file order, not the order of the words; then header order
      {"kiitos ja terve", "?MOI HEI TERVE", "TERVE", "terve"},
      {"terve hei", "?MOI HEI TERVE", "HEI", "hei"},
      {"hyv\x84\x84 p\x84iv\x84\x84", "?P\x8EIV\x8E\x8E", "P\x8EIV\x8E\x8E", "p\x84iv\x84\x84"},
      {"kuka siell\x84", "?KUKA", "KUKA",
       "kuka"},  // found even with no lines: answering is the caller's choice
      {"moikka", nullptr, "", ""},
      {"mit\x84 kuuluu", nullptr, "", ""},  // the fallback is not a trigger
      {"*", nullptr, "", ""},
      {"?*", nullptr, "", ""},
      {"", nullptr, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Category* found = find_reply_category(kReplies, c.line);
    // The vector of words is gone after this statement, so match.word must not point into it; it
    // may view c.line, which lives on.
    const ReplyMatch match = match_reply(kReplies, words_of_line(c.line));
    EXPECT_EQ(match.category, found);
    if (c.want == nullptr) {
      // The streamed found->name is evaluated only when the check fails, that is, when found is
      // not null.
      EXPECT_EQ(found, nullptr) << found->name;
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->name, c.want);
      EXPECT_EQ(match.trigger, c.trigger);
      EXPECT_EQ(match.word, c.word);
    }
  }
}

TEST(ReplyCategory, TheFallbackIsTheFirstCategoryNamedSo) {
  const Category* fallback = find_fallback_reply(kReplies);
  ASSERT_NE(fallback, nullptr);
  // Index 0 is the template category TASOT, so the first category after it has index 1.
  EXPECT_EQ(fallback, &kReplies.categories[1]);

  const PhraseDatabase plain = load_valid("K=3\nTASOT=10\n" + ten_templates() + "MOI=1\nmoi\n?MOI=1\nhei\n");
  EXPECT_EQ(find_fallback_reply(plain), nullptr);
  // The plain MOI at index 1 is passed over, since its name has no "?".
  EXPECT_EQ(find_reply_category(plain, "moi"), &plain.categories[2]);
}

// "?>" holds whispers: found as the whisper category, never as a reply to a line, not even ">".
TEST(ReplyCategory, TheWhisperCategoryAnswersNoLine) {
  const PhraseDatabase db =
      load_valid("K=4\nTASOT=10\n" + ten_templates() + "?>=1\nkuule\n?>=1\ntoinen\n?*=1\nniin\n");
  EXPECT_EQ(find_whisper_category(db), &db.categories[1]);
  // The first three lines hold no letters or digits, so they give no words; "kuule" is a line
  // inside the category, not a trigger.
  for (const char* line : {">", "> >", "?>", "kuule"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(find_reply_category(db, line), nullptr);
  }
  EXPECT_EQ(find_whisper_category(kReplies), nullptr);
}

}  // namespace
}  // namespace velmora
