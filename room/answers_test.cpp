/*
 * Tests the answers to the local user's lines, from planning through the queue to the rows written
 * on the console. Lines go in through plan_answer at a chosen room time, then the test reads the
 * waiting queue or calls write_due_answers with a later time and compares rows. Time is a plain
 * argument, so nothing waits for a clock. Where chance decides, a line is planned hundreds of
 * times, the queue emptied after each answer, and the counts are held to wide bounds.
 */
#include "room/answers.h"

#include <gtest/gtest.h>

#include <optional>

#include "room/chat.h"
#include "room/room_test_support.h"
#include "room/roster.h"

namespace velmora {
namespace {

TEST(Answers, TypingDelayGrowsWithTheLengthWithinAFewSeconds) {
  // The delay is 1500 + 40 per character, cut at 5000: 87 characters give 4980, while 88 would
  // give 5020 and so stop at 5000.
  const struct {
    std::size_t characters;
    int ms;
  } cases[] = {{0, 1500}, {1, 1540}, {20, 2300}, {87, 4980}, {88, 5000}, {493, 5000}};
  for (const auto& c : cases) EXPECT_EQ(typing_delay_ms(c.characters), c.ms) << c.characters;
}

// Users 2 (node 3) to 6 (node 7) present, each a whisper to answer.
struct AnswersWaiting : ::testing::Test {
  room_test::TestChat t{{}, {2, 3, 4, 5, 6}, room_test::reply_phrases()};
  // A line to a node takes no draw on whether it is answered, so each call queues one answer. The
  // node is the roster index plus 1.
  void whisper_to(int user, std::int64_t now_ms) {
    plan_answer(t.chat, {user + 1, true}, "moi", "Tk", now_ms);
  }
  std::vector<int> waiting_users() const {
    std::vector<int> users;
    for (const Answer& a : t.chat.answers.waiting) users.push_back(a.user);
    return users;
  }
};

TEST_F(AnswersWaiting, AtMostThreeAFourthDropsTheOldest) {
  // Sent at 200, 300, 400 and 500 ms to users 2 to 5. The fourth finds three waiting and pushes
  // out user 2's, the oldest.
  for (int user = 2; user <= 5; ++user) whisper_to(user, 100 * user);
  EXPECT_EQ(waiting_users(), (std::vector<int>{3, 4, 5}));
  // "moi Tk" has 6 characters, a delay of 1740 ms, so user 3's answer is the earliest left, due at
  // 2040.
  EXPECT_EQ(next_answer_due(t.chat), 300 + typing_delay_ms(std::string("moi Tk").size()));
  write_due_answers(t.chat, 10'000);
  EXPECT_EQ(t.row(10), "( 4) Ellu     99> moi Tk");
  EXPECT_EQ(t.row(11), "( 5) Tumppi   99> moi Tk");
  EXPECT_EQ(t.row(12), "( 6) Kaiku    99> moi Tk");
  EXPECT_EQ(t.row(13), "");
  EXPECT_EQ(next_answer_due(t.chat), std::nullopt);
}

TEST_F(AnswersWaiting, EachIsWrittenWhenDueOnlyByAUserStillPresent) {
  whisper_to(2, 0);
  whisper_to(3, 1000);
  whisper_to(4, 2000);
  // User 3 leaves with an answer waiting that is due at 2740. The next write_due_answers drops it
  // before looking at any due time.
  ASSERT_TRUE(remove_user(t.chat.room, 3, t.sink.streams));
  const std::int64_t delay = typing_delay_ms(std::string("moi Tk").size());
  write_due_answers(t.chat, delay);  // user 2's is due; user 3 has left, the answer with them
  EXPECT_EQ(t.row(10), "( 3) Oskutin  99> moi Tk");
  EXPECT_EQ(waiting_users(), (std::vector<int>{4}));
  EXPECT_EQ(next_answer_due(t.chat), 2000 + delay);
  // Coming back does not bring the answer back.
  t.chat.room.present[static_cast<std::size_t>(t.chat.room.count++)] = 3;
  // At 3740 user 3's answer would be due as well, had it been kept, so the empty row 12 shows it
  // is gone.
  write_due_answers(t.chat, 2000 + delay);
  EXPECT_EQ(t.row(11), "( 5) Tumppi   99> moi Tk");
  EXPECT_EQ(t.row(12), "");
}

// A reply category may fill its header line with triggers: the last of them answers too.
TEST(Answers, TheLastOfFortyTriggersAnswers) {
  room_test::TestChat t({}, {2},
                        room_test::phrases(room_test::kLevelSixTemplate, 1,
                                           phrase_test::forty_triggers() + "=1\nvastaus @?@\n"));
  plan_answer(t.chat, {3, true}, "no san40?", "Tk", 0);
  ASSERT_EQ(t.chat.answers.waiting.size(), 1u);
  EXPECT_EQ(t.chat.answers.waiting.front().message, "vastaus Tk");
  t.chat.answers.waiting.clear();
  // Without a trigger a line to a present node would still get the fallback, so the empty queue
  // also depends on these phrases having no fallback to give.
  plan_answer(t.chat, {3, true}, "san41", "Tk", 0);
  EXPECT_TRUE(t.chat.answers.waiting.empty());
}

TEST(Answers, ALineToEverybodyWithoutATriggerGetsAFallbackNowAndThen) {
  room_test::TestChat t({}, {2, 3, 4, 5, 6}, room_test::reply_phrases());
  t.chat.answers.random.seed(derived_seed(1));
  int answered = 0;
  std::vector<int> answering(kRosterSize, 0);
  // The answers are only planned and cleared, not written, so no partner is ever set and the odds
  // stay at 1 in 4 for every line.
  for (int i = 0; i < 400; ++i) {
    plan_answer(t.chat, {}, "mit\x84 kuuluu", "Tk", 0);
    if (t.chat.answers.waiting.empty()) continue;
    ++answered;
    ++answering[static_cast<std::size_t>(t.chat.answers.waiting.front().user)];
    EXPECT_EQ(t.chat.answers.waiting.front().message, "niinp\x84 niin");
    t.chat.answers.waiting.clear();
  }
  // 400 lines at 1 in 4 make about 100 answers, which five users share at about 20 each.
  EXPECT_GT(answered, 70);  // about one line in four
  EXPECT_LT(answered, 130);
  for (int user = 2; user <= 6; ++user) EXPECT_GT(answering[static_cast<std::size_t>(user)], 5) << user;
  // The room's own source must stay untouched: planning draws from chat.answers.random alone, so
  // typing does not shift the room's events.
  EXPECT_EQ(t.random.draws(), 0u);
}

// After Tumppi (user 4) answers, a line to everybody naming nobody goes to Tumppi for 60 s of room
// time while Tumppi is present, and its fallback comes 1 in 2; a line to a node or naming an alias
// goes where it says. Each line is sent 800 times.
TEST(Answers, TheUserWhoLastAnsweredKeepsTheConversationForAMinute) {
  const struct {
    const char* name;
    std::string text;
    Address to;
    // The partner's time ends at the answer plus 60'000 ms, with the end itself excluded: 59'999
    // is still within, 60'000 no longer.
    std::int64_t after_ms;  // the answer from Tumppi
    bool partner_left;
    std::optional<int> answerer;  // none: any present user
    // Answers come once in so many lines. It is 1 where a trigger matches, as the draw on whether
    // to answer is then skipped.
    int odds;
  } cases[] = {
      {"a trigger within the minute", "moi kaikki", {}, 59'999, false, 4, 1},
      {"only the fallback within the minute", "mit\x84 kuuluu", {}, 1000, false, 4, 2},
      {"a trigger after the minute", "moi kaikki", {}, 60'000, false, std::nullopt, 1},
      {"only the fallback after the minute", "mit\x84 kuuluu", {}, 60'000, false, std::nullopt, 4},
      {"the partner has left", "moi kaikki", {}, 1000, true, std::nullopt, 1},
      {"naming an alias", "moi Kaiku", {}, 1000, false, 5, 1},
      {"to a node", "moi", {7, false}, 1000, false, 6, 1},
  };
  constexpr int kLines = 800;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    room_test::TestChat t({}, {2, 3, 4, 5, 6}, room_test::reply_phrases());
    t.chat.answers.random.seed(derived_seed(2));
    plan_answer(t.chat, {5, false}, "moi", "Tk", 0);
    const std::int64_t answered_ms = t.chat.answers.waiting.front().due_ms;
    // Writing the answer, not planning it, makes Tumppi the partner, and the minute runs from the
    // time passed here.
    write_due_answers(t.chat, answered_ms);
    ASSERT_EQ(t.row(10), "( 5) Tumppi  101: moi Tk");
    if (c.partner_left) {
      ASSERT_TRUE(remove_user(t.chat.room, 4, t.sink.streams));
    }
    std::vector<int> answering(kRosterSize, 0);
    int answered = 0;
    for (int i = 0; i < kLines; ++i) {
      // Every line is sent at the same room time, and its answer is cleared unwritten, so the
      // partner and the end of the minute stay as they were set above.
      plan_answer(t.chat, c.to, c.text, "Tk", answered_ms + c.after_ms);
      if (t.chat.answers.waiting.empty()) continue;
      ++answered;
      ++answering[static_cast<std::size_t>(t.chat.answers.waiting.front().user)];
      t.chat.answers.waiting.clear();
    }
    // A fifth either way of the expected count: for odds of 4, 800 / 4 = 200, so more than 160 and
    // at most 240.
    EXPECT_GT(answered, kLines / c.odds * 4 / 5);
    EXPECT_LE(answered, kLines / c.odds * 6 / 5);
    if (c.answerer) {
      EXPECT_EQ(answering[static_cast<std::size_t>(*c.answerer)], answered);
    } else {
      // Tumppi is left out because one of these cases has removed that user. The others each
      // expect a fifth of the answers, or a quarter once Tumppi is gone, well over an eighth.
      for (int user : {2, 3, 5, 6})
        EXPECT_GT(answering[static_cast<std::size_t>(user)], answered / 8) << user;
    }
  }
}

}  // namespace
}  // namespace velmora
