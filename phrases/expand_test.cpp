/*
 * Checks macro expansion and the wrapped messages built on it, with phrase databases loaded from
 * small texts and random draws scripted in advance. Most cases compare both the resulting text and
 * the number of draws, since a macro that yields nothing must also leave the random sequence
 * untouched. The later tests press on the bounds of depth, macro count and length, then follow
 * level messages and replies through to their line breaks.
 */
#include "phrases/expand.h"

#include <gtest/gtest.h>

#include <vector>

#include "phrases/phrase_test_support.h"
#include "phrases/wrap.h"
#include "text/scripted_random_test_support.h"

namespace velmora {
namespace {

using phrase_test::load_valid;
using phrase_test::ten_templates;

// A nests B, B nests C; TYHJÄ (0x8E) has no lines; the empty name has two; ?MOI is a reply category.
const PhraseDatabase kNested =
    load_valid("K=7\nTASOT=10\n" + ten_templates() +
               "A=2\na1 @B@\na2\nB=3\nb1\nb2 @C@\nb3\nC=1\nc\nTYHJ\x8E=0\n=2\ne1\ne2\n?MOI=1\nmoi\n");
// Has no category with an empty name, so "@@" matches nothing here, while in kNested it draws e1
// or e2.
const PhraseDatabase kNoEmptyName = load_valid("K=2\nTASOT=10\n" + ten_templates() + "B=3\nb1\nb2\nb3\n");

// One template with its scripted draws; want_draws also counts draws from one-line categories,
// whose value cannot change the text.
struct ExpandCase {
  const char* name;
  const PhraseDatabase& db;
  std::string tmpl;
  std::vector<int> draws;
  std::string want;
  std::size_t want_draws;
};

// The nested case traces the order: draw 0 picks "a1 @B@", 1 picks "b2 @C@" inside it, 0 picks
// "c", and only then does 2 pick "b3" for the second macro, giving "a1 b2 c-b3". In the "@b@" case
// only the first draw is listed, because C has a single line and any draw modulo 1 is 0.
TEST(ExpandTemplate, ReplacesMacrosDrawingDepthFirst) {
  const ExpandCase cases[] = {
      {"no macros: copied unchanged", kNested, "mitä kuuluu?", {}, "mitä kuuluu?", 0},
      {"unmatched macro: nothing, no draw", kNested, "a@X@b", {}, "ab", 0},
      {"only an unmatched macro", kNested, "@X@", {}, "", 0},
      {"letter case ignored", kNested, "@b@", {1}, "b2 c", 2},
      {"the line is the draw modulo the count", kNested, "@B@", {5}, "b3", 1},
      {"nested, depth first, in the order met", kNested, "@A@-@B@", {0, 1, 0, 2}, "a1 b2 c-b3", 4},
      {"a category with no lines: nothing, no draw", kNested, "x@TYHJ\x8E@y", {}, "xy", 0},
      {"a@@b reaches the empty-named category", kNested, "a@@b", {1}, "ae2b", 1},
      {"a@@b without one", kNoEmptyName, "a@@b", {}, "ab", 0},
      {"an unclosed @ is copied with the rest", kNested, "a@B@c@d e", {0}, "ab1c@d e", 1},
      {"a lone @ at the end", kNested, "x@", {}, "x@", 0},
      {"a space in the name is part of it", kNested, "@ B@", {}, "", 0},
  };
  for (const ExpandCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRandom random(c.draws, 1000);
    // Old content shows that the expansion replaces the string and does not append to it.
    std::string out = "old";
    expand_template(out, c.tmpl, c.db, random);
    EXPECT_EQ(out, c.want);
    EXPECT_EQ(random.draws(), c.want_draws);
  }
}

// The alias is appended as a literal and never walked, so "@B@" given as an alias stays as it is.
// In "@?B@@ ?@" the names are "?B" and " ?": the first counts as a reply category and the second
// matches no category, so both vanish.
TEST(ExpandTemplate, TheAliasMacroGivesTheAliasAsGivenAndDrawsNothing) {
  const struct {
    const char* name;
    std::string tmpl;
    std::string alias;
    std::vector<int> draws;
    std::string want;
    std::size_t want_draws;
  } cases[] = {
      {"letters as given", "moi @?@!", "NoPSa", {}, "moi NoPSa!", 0},
      {"Finnish letters kept", "@?@", "\x8E\x84ij\x94", {}, "\x8E\x84ij\x94", 0},
      {"an empty alias gives nothing", "moi @?@!", "", {}, "moi !", 0},
      {"in a drawn line, between draws", "@B@ @?@ @B@", "Tk", {1, 0, 2}, "b2 c Tk b3", 3},
      {"an @ in the alias is no macro", "<@?@>", "@B@", {}, "<@B@>", 0},
      {"only the bare ? is the alias", "@?B@@ ?@", "Tk", {}, "", 0},
      {"no macro reaches a reply category", "a@?MOI@b", "Tk", {}, "ab", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRandom random(c.draws, 1000);
    std::string out;
    expand_template(out, c.tmpl, kNested, random, c.alias);
    EXPECT_EQ(out, c.want);
    EXPECT_EQ(random.draws(), c.want_draws);
  }
}

TEST(ExpandTemplate, TheAliasMacroKeepsTheBoundsOfEveryMacro) {
  // Each level adds "x" and the alias one level deeper: the 32nd level's alias is past the bound.
  const PhraseDatabase deep = load_valid("K=2\nTASOT=10\n" + ten_templates() + "FIRST=1\nx@?@@FIRST@\n");
  std::string want;
  for (int k = 0; k < 31; ++k) want += "xTk";
  ScriptedRandom random({0}, 0);
  std::string out;
  expand_template(out, "@first@", deep, random, "Tk");
  EXPECT_EQ(out, want + "x");

  // The message's length cuts the alias.
  expand_template(out, std::string(492, 'y') + "@?@", kNested, random, "Tk");
  // 492 characters leave room for one of the 493, so only the "T" of "Tk" fits.
  EXPECT_EQ(out, std::string(492, 'y') + "T");

  // Alias macros count towards the 2,000 of a message: past them, neither they nor others expand.
  std::string many;
  // The empty alias keeps the message from filling up, so that only the macro count can stop it.
  // With 200 alias macros in front, @C@ is the 201st and gives "c"; with 2,000 it is the 2,001st
  // and gives nothing. The draw count of 1 covers both calls, which shows that the second drew
  // nothing.
  for (int k = 0; k < kMaxMacros; ++k) many += "@?@";
  ScriptedRandom counted({0}, 0);
  expand_template(out, many.substr(0, 3 * 200) + "@C@", kNested, counted, "");
  EXPECT_EQ(out, "c");
  expand_template(out, many + "@C@", kNested, counted, "");
  EXPECT_EQ(out, "");
  EXPECT_EQ(counted.draws(), 1u);
}

struct BoundCase {
  const char* name;
  int count;               // categories in the file, the templates included
  std::string categories;  // after the templates; "@first@" is expanded
  std::string want;        // empty: only the bounds are checked
  std::size_t want_draws;  // 0: at most kMaxMacros
};

TEST(ExpandTemplate, AnyDataEndsWithinTheBounds) {
  std::string ab_cut;
  while (ab_cut.size() < kMaxMessage) ab_cut += "ab";
  // The loop overshoots to 494 characters, an even length; the cut to 493 leaves an "a" at the
  // end, as a message cut in the middle of "ab" does.
  ab_cut.resize(kMaxMessage);
  // In the first case each "x" follows the nested macro, so the text is written only as the
  // recursion returns. The second writes no text and could branch at each of 32 levels, so the
  // macro count is what ends it.
  const BoundCase cases[] = {
      {"self-referring: 32 levels deep, then nothing", 2, "FIRST=1\n@FIRST@x\n", std::string(32, 'x'), 32},
      {"doubling without text: stops at the 2,000th macro", 2, "FIRST=1\n@FIRST@@FIRST@\n", "", kMaxMacros},
      {"doubling with text: cut at 493 characters", 2, "FIRST=1\nab@FIRST@@FIRST@\n", ab_cut, 0},
      {"mutual recursion with unmatched macros", 3, "FIRST=1\n@X@@SECOND@@Y@\nSECOND=2\n@first@@first@z\nq\n",
       "", 0},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PhraseDatabase db =
        load_valid("K=" + std::to_string(c.count) + "\nTASOT=10\n" + ten_templates() + c.categories);
    ScriptedRandom random({}, 0);
    std::string out;
    expand_template(out, "@first@", db, random);
    EXPECT_LE(out.size(), kMaxMessage);
    EXPECT_LE(random.draws(), static_cast<std::size_t>(kMaxMacros));
    if (!c.want.empty()) {
      EXPECT_EQ(out, c.want);
    }
    if (c.want_draws != 0) {
      EXPECT_EQ(random.draws(), c.want_draws);
    }
  }
}

TEST(ExpandTemplate, AFullMessageDrawsNothingMore) {
  ScriptedRandom random({0, 0}, 0);
  std::string out;
  // A's line takes the last free character. Its nested @B@ and the @B@ after it then find the
  // message full, so the second scripted draw stays unused.
  expand_template(out, std::string(492, 'x') + "@A@@B@", kNested, random);
  EXPECT_EQ(out, std::string(492, 'x') + "a");  // "a1 @B@" cut after its first character
  EXPECT_EQ(random.draws(), 1u);
}

// The 18 characters already in the line must not shift the break, which falls where it would for
// the message alone.
TEST(RenderLevelMessage, AppendsTheLevelsMessageAndWrapsOnlyIt) {
  const std::string words = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll";  // 59
  std::string templates;
  for (int k = 0; k < 10; ++k) templates += k == 7 ? "@S@ @S@\n" : "taso " + std::to_string(k) + "\n";
  const PhraseDatabase db = load_valid("K=2\nTASOT=10\n" + templates + "S=2\n" + words + "\nmoi\n");
  const std::string head(18, 'h');

  ScriptedRandom random({0, 1});
  std::string line = head;
  render_level_message(line, 7, db, random);
  std::string message = words + " moi";  // 63 characters: broken at its last space, at 59
  wrap_message(message);
  EXPECT_EQ(line, head + message);
  // Spelled out as well, so that the expected break does not rest on wrap_message alone. The space
  // at the break is kept after the 17 of indentation.
  EXPECT_EQ(line, head + words + "\r\n" + std::string(17, ' ') + " moi");

  line = "x";
  render_level_message(line, 3, db, random);
  // Level 3 has no macros, so nothing is drawn, and 'x' stays in front of the message.
  EXPECT_EQ(line, "xtaso 3");
}

TEST(RenderReplyMessage, DrawsALineOfTheCategoryWithTheAliasAndWrapsIt) {
  const std::string long_words = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk";  // 54
  const PhraseDatabase db =
      load_valid("K=4\nTASOT=10\n" + ten_templates() + "?MOI HEI=3\nmoi @?@\n@S@ @?@\n" + long_words +
                 " @?@\nS=2\nterve\nhei\nTYHJ\x8E=0\n");
  const Category& replies = db.categories[1];
  // Draw 4 modulo 3 lines picks "@S@ @?@", then draw 1 picks "hei" for its macro. The last alias
  // is split into two literals because the "A" after \x84 would otherwise be read as another hex
  // digit.
  const struct {
    std::vector<int> draws;
    std::string alias;
    std::string want;
    std::size_t want_draws;
  } cases[] = {
      {{0}, "Tk", "xmoi Tk", 1},
      {{4, 1}, "Tk", "xhei Tk", 2},  // the line is the draw modulo the count; its macros drawn after it
      {{3}, "", "xmoi ", 1},
      {{2},
       "Pitk\x84"
       "Alias",
       "x" + long_words + "\r\n" + std::string(17, ' ') +
           " Pitk\x84"
           "Alias",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    ScriptedRandom random(c.draws, 1000);
    std::string line = "x";
    render_reply_message(line, replies, c.alias, db, random);
    EXPECT_EQ(line, c.want);
    EXPECT_EQ(random.draws(), c.want_draws);
  }
  ASSERT_EQ(db.categories.size(), 4u);
  ScriptedRandom random({}, 0);
  std::string line = "x";
  // A category without lines leaves the line as it was and draws nothing.
  render_reply_message(line, db.categories[3], "Tk", db, random);
  EXPECT_EQ(line, "x");
  EXPECT_EQ(random.draws(), 0u);
}

}  // namespace
}  // namespace velmora
