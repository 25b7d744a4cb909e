// Threads: the room's say lines answered by virtual users, those answers answered in turn, and how
// they wait beside the answers to the local user.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/colours.h"
#include "room/answers.h"
#include "room/room_test_support.h"
#include "room/roster.h"
#include "room/transcript.h"

namespace velmora {
namespace {

// Users 2 (Oskutin, node 3) to 6 (Wilho, node 7) present.
const std::vector<int> kPresent = {2, 3, 4, 5, 6};

std::string alias_of(int user) {
  return kRoster[static_cast<std::size_t>(user)].alias;
}

struct ThreadCase {
  const char* name;
  int target;  // the node the line is addressed to, 0 everybody
  std::string message;
  int thread_line = 1;
  int odds = 0;                 // an answer once in so many lines; 0: never
  std::optional<int> answerer;  // who answers; none: any present user but the speaker
  std::string tag_and_message;  // of the answer's row
  std::vector<int> present = kPresent;
  bool replies = true;  // the data has reply categories
};

// Oskutin (user 2, node 3) says each line; the answers are counted over 1,600 of them.
TEST(Threads, WhoAnswersARoomLineAddressedToWhomWithWhichCategoryHowOften) {
  const ThreadCase cases[] = {
      {"to a present node with a trigger", 5, "no moi", 1, 2, 4, "  3: moi Oskutin"},
      {"a prefix trigger in capitals", 6, "KIITTI vaan", 1, 2, 5, "  3: ole hyv\x84"},
      {"to a present node, only the fallback", 7, "mit\x84 kuuluu", 1, 8, 6, "  3: niinp\x84 niin"},
      {"to an absent node", 9, "moi", 1, 0, std::nullopt, ""},
      {"to everybody with a trigger: somebody else", 0, "hei kaikki", 1, 5, std::nullopt, "  3: moi Oskutin"},
      {"to everybody, only the fallback", 0, "mit\x84 kuuluu", 1, 0, std::nullopt, ""},
      {"a trigger whose category has no lines", 5, "kuka siell\x84", 1, 0, std::nullopt, ""},
      {"an answer to an answer", 5, "moi", 2, 2, 4, "  3: moi Oskutin"},
      {"the third answer never comes", 5, "moi", 3, 0, std::nullopt, ""},
      {"to everybody, the speaker alone", 0, "moi", 1, 0, std::nullopt, "", {2}},
      {"a file without reply categories", 5, "moi", 1, 0, std::nullopt, "", kPresent, false},
  };
  constexpr int kLines = 1600;
  for (const ThreadCase& c : cases) {
    SCOPED_TRACE(c.name);
    room_test::TestChat t({}, c.present, c.replies ? room_test::reply_phrases() : room_test::phrases());
    t.chat.answers.random.seed(derived_seed(11));
    int answered = 0;
    std::vector<int> answering(kRosterSize, 0);
    for (int i = 0; i < kLines; ++i) {
      plan_thread_answer(t.chat, 2, c.target, c.message, c.thread_line, 0);
      if (t.chat.answers.waiting.empty()) continue;
      ASSERT_EQ(t.chat.answers.waiting.size(), 1u);
      const Answer& answer = t.chat.answers.waiting.front();
      ++answered;
      ++answering[static_cast<std::size_t>(answer.user)];
      EXPECT_EQ(answer.to, 2);
      EXPECT_EQ(answer.thread_line, c.thread_line + 1);
      if (answered == 1) {
        const int user = answer.user;
        const int row = t.console.screen().cursor_row();
        write_due_answers(t.chat, typing_delay_ms(answer.message.size()));
        EXPECT_EQ(t.row(row), start_line(user, alias_of(user)) + c.tag_and_message);
        EXPECT_EQ(t.console.screen().cell(1, row).attr, kAttrLightGreen);
      }
      t.chat.answers.waiting.clear();
    }
    EXPECT_EQ(t.random.draws(), 0u) << "the room's own source is not drawn";
    if (c.odds == 0) {
      EXPECT_EQ(answered, 0);
      continue;
    }
    EXPECT_GT(answered, kLines / c.odds * 4 / 5);
    EXPECT_LT(answered, kLines / c.odds * 6 / 5);
    EXPECT_EQ(answering[2], 0) << "the speaker never answers their own line";
    if (c.answerer) {
      EXPECT_EQ(answering[static_cast<std::size_t>(*c.answerer)], answered);
    } else {
      for (int user : c.present) {
        if (user == 2) continue;
        EXPECT_GT(answering[static_cast<std::size_t>(user)], answered / 8) << user;
      }
    }
  }
}

// Oskutin greets Tumppi (node 5); Tumppi's answer greets Oskutin back, whose answer ends the thread.
TEST(Threads, AThreadHoldsTheRoomsLineAndTwoAnswers) {
  for (std::uint64_t seed = 1;; ++seed) {
    ASSERT_LT(seed, 200u) << "no seed gives a thread of three lines";
    room_test::TestChat t({}, kPresent, room_test::reply_phrases());
    t.chat.answers.random.seed(seed);
    plan_thread_answer(t.chat, 2, 5, "moi", 1, 0);
    std::int64_t now = 0;
    std::vector<std::string> rows;
    while (const std::optional<std::int64_t> due = next_answer_due(t.chat)) {
      now = *due;
      const int row = t.console.screen().cursor_row();
      write_due_answers(t.chat, now);
      rows.push_back(t.row(row));
    }
    if (rows.size() < 2) continue;
    EXPECT_EQ(rows,
              (std::vector<std::string>{"( 5) Tumppi    3: moi Oskutin", "( 3) Oskutin   5: moi Tumppi"}));
    EXPECT_GE(now, 2 * kTypingStartMs);
    return;
  }
}

TEST(Threads, AUserWhoHasLeftGivesNoAnswerAndGetsNone) {
  room_test::TestChat t({}, kPresent, room_test::reply_phrases());
  for (std::uint64_t seed = 1; t.chat.answers.waiting.empty(); ++seed) {
    ASSERT_LT(seed, 100u);
    t.chat.answers.random.seed(seed);
    plan_thread_answer(t.chat, 2, 5, "moi", 1, 0);
  }
  ASSERT_TRUE(remove_user(t.chat.room, 4, t.sink.streams));  // Tumppi leaves: the answer with them
  write_due_answers(t.chat, 10'000);
  EXPECT_EQ(t.row(10), "");
  EXPECT_TRUE(t.chat.answers.waiting.empty());
  // Tumppi answers Oskutin, who has left when the answer is written: nobody answers it.
  t.chat.room.present[static_cast<std::size_t>(t.chat.room.count++)] = 4;
  t.chat.answers.waiting.push_back({4, 2, false, 2, "moi Oskutin", 0});
  ASSERT_TRUE(remove_user(t.chat.room, 2, t.sink.streams));
  write_due_answers(t.chat, 0);
  EXPECT_EQ(t.row(10), "( 5) Tumppi    3: moi Oskutin");
  EXPECT_TRUE(t.chat.answers.waiting.empty());
}

// Answers to the local user come first: three of them wait beside two between virtual users, and
// neither kind takes the other's places.
TEST(Threads, ThreadAnswersWaitApartAndNeverDisplaceAnAnswerToTheUser) {
  room_test::TestChat t({}, kPresent, room_test::reply_phrases());
  t.chat.answers.random.seed(5);
  const auto count = [&](bool to_local_user) {
    std::size_t n = 0;
    for (const Answer& a : t.chat.answers.waiting) n += (a.to == kLocalUser) == to_local_user ? 1 : 0;
    return n;
  };
  for (int user = 2; user <= 6; ++user) plan_answer(t.chat, {user + 1, true}, "moi", "Tk", 10 * user);
  ASSERT_EQ(count(true), 3u);
  for (int i = 0; i < 200; ++i) plan_thread_answer(t.chat, 2, 5, "moi", 1, 1000);
  EXPECT_EQ(count(false), 2u) << "at most two between virtual users";
  EXPECT_EQ(count(true), 3u) << "a thread answer displaces no answer to the user";
  plan_answer(t.chat, {7, true}, "moi", "Tk", 2000);
  EXPECT_EQ(count(true), 3u);
  EXPECT_EQ(count(false), 2u) << "an answer to the user drops the oldest of its own kind";
  EXPECT_EQ(t.chat.answers.waiting.front().to, kLocalUser);
  EXPECT_EQ(t.chat.answers.waiting.front().user, 5) << "users 2-4's answers dropped, 5's the oldest";

  // All due at once: the user's first, then the thread's.
  write_due_answers(t.chat, 60'000);
  std::vector<std::string> tags;
  for (int row = 10; row < t.console.screen().cursor_row(); ++row) tags.push_back(t.row(row).substr(13, 5));
  EXPECT_EQ(tags, (std::vector<std::string>{" 99> ", " 99> ", " 99> ", "  3: ", "  3: "}));
}

}  // namespace
}  // namespace velmora
