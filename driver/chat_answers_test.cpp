// The room's answers to lines the local user types: who answers, in which form, with which category.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/colours.h"
#include "driver/chat_loop.h"
#include "room/answers.h"
#include "room/room_test_support.h"
#include "room/roster.h"

namespace velmora {
namespace {

// Node 5 is Tumppi, 12 Riksu, 18 Nopsa.
const std::vector<int> kThree = {4, 11, 17};
const std::vector<int> kRiksuAlone = {11};

std::string head(int index, const std::string& tag) {
  std::string alias = kRoster[static_cast<std::size_t>(index)].alias;
  alias.resize(std::max<std::size_t>(alias.size(), 8), ' ');
  const int node = index + 1;
  return (node < 10 ? "( " : "(") + std::to_string(node) + ") " + alias + tag;
}
std::string whisper(int index, const std::string& message) {
  return head(index, " 99> ") + message;
}
std::string to_me(int index, const std::string& message) {
  return head(index, "101: ") + message;
}

struct AnswerCase {
  const char* name;
  std::string typed;
  std::vector<int> present;
  std::optional<std::string> want_row;  // none: nobody answers
  bool whispered = false;
  bool replies = true;  // the data has reply categories
};

TEST(ChatAnswers, WhoAnswersATypedLineInWhichFormWithWhichCategory) {
  const AnswerCase cases[] = {
      {"private to a present node", "5>moi", kThree, whisper(4, "moi Tk"), true},
      {"private, no trigger: the fallback", "5>mit\x84 kuuluu", kThree, whisper(4, "niinp\x84 niin"), true},
      {"public to a present node", "12:kiitos", kThree, to_me(11, "ole hyv\x84")},
      {"a prefix trigger", "12:KIITTI paljon", kThree, to_me(11, "ole hyv\x84")},
      {"public to a present node, no trigger", "12: miten menee", kThree, to_me(11, "niinp\x84 niin")},
      {"to a node nobody holds", "7>moi", kThree, std::nullopt},
      {"to a node past the roster", "99>moi", kThree, std::nullopt},
      {"to everybody naming an alias", "moi Nopsa", kThree, to_me(17, "moi Tk")},
      {"naming an alias in capitals, no trigger", "NOPSA, miten menee?", kThree, to_me(17, "niinp\x84 niin")},
      {"naming an absent user's alias: the trigger", "moi Nopsa", kRiksuAlone, to_me(11, "moi Tk")},
      {"to everybody with a trigger", "no moi kaikki", kRiksuAlone, to_me(11, "moi Tk")},
      {"Finnish letters in capitals", "hyv\x84\x84 P\x8EIV\x8E\x8E", kRiksuAlone,
       to_me(11, "p\x84iv\x84\x84 Tk")},
      {"Finnish letters in small letters", "p\x84iv\x84\x84!", kRiksuAlone, to_me(11, "p\x84iv\x84\x84 Tk")},
      {"a trigger only inside a word", "moikka", kThree, std::nullopt},  // with the fallback's odds not met
      {"a trigger whose category has no lines", "kuka siell\x84", kRiksuAlone, std::nullopt},
      {"to everybody in an empty room", "moi", {}, std::nullopt},
      {"the alias command", "@moi", kThree, std::nullopt},
      {"a quit word", "quit", kThree, std::nullopt},
      {"an address alone", "5>", kThree, std::nullopt},
      {"a public address alone", "12:", kThree, std::nullopt},
      {"a file without reply categories", "5>moi", kThree, std::nullopt, false, false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    room_test::TestChat t({}, c.present, c.replies ? room_test::reply_phrases() : room_test::phrases());
    t.chat.answers.random.seed(
        3);  // whose first draw % 4 is not 0: a line no trigger matches gets no fallback
    RunState state;
    state.alias = "Tk";
    state.room_ms = 1000;
    for (char ch : c.typed) handle_key(t.chat, state, static_cast<unsigned char>(ch));
    handle_key(t.chat, state, kKeyEnter);
    const std::deque<Answer>& waiting = t.chat.answers.waiting;
    EXPECT_EQ(t.random.draws(), 0u) << "the room's own source is not drawn";
    if (!c.want_row) {
      EXPECT_TRUE(waiting.empty());
      continue;
    }
    ASSERT_EQ(waiting.size(), 1u);
    const std::int64_t due = waiting.front().due_ms;
    EXPECT_EQ(due, 1000 + typing_delay_ms(waiting.front().message.size()));

    const int row = t.console.screen().cursor_row();
    write_due_answers(t.chat, due - 1);
    EXPECT_EQ(t.row(row), "") << "not before it is due";
    write_due_answers(t.chat, due);
    EXPECT_EQ(t.row(row), *c.want_row);
    EXPECT_EQ(t.console.screen().cell(1, row).attr, c.whispered ? kAttrWhite : kAttrLightGreen);
    EXPECT_EQ(t.console.tones().size(), c.whispered ? 2u : 0u);
    EXPECT_EQ(t.console.screen().cursor_row(), row + 1);
    EXPECT_TRUE(waiting.empty());
  }
}

}  // namespace
}  // namespace velmora
