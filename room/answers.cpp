#include "room/answers.h"

#include <algorithm>
#include <vector>

#include "console/colours.h"
#include "phrases/expand.h"
#include "phrases/reply_category.h"
#include "room/transcript.h"
#include "text/cp437_case.h"

namespace velmora {
namespace {

// A line of the local user to everybody that no trigger matches gets a fallback answer once in so
// many; once in so few from the partner of a conversation, who stays in it for so long.
inline constexpr int kFallbackOdds = 4;
inline constexpr int kPartnerFallbackOdds = 2;
inline constexpr std::int64_t kPartnerMs = 60'000;
// Between virtual users: a line to a present node is answered once in so many when a trigger
// matches, and when only the fallback does; one to everybody with a trigger once in so many.
inline constexpr int kThreadTriggerOdds = 2;
inline constexpr int kThreadFallbackOdds = 8;
inline constexpr int kThreadEverybodyOdds = 5;
// A thread's lines: the room's line and two answers.
inline constexpr int kThreadLines = 3;

bool one_in(Random& random, int odds) {
  return random.next() % odds == 0;
}

// The first present user, in order of arrival, whose alias is one of the words.
std::optional<int> named_user(const Room& room, const std::vector<std::string_view>& words) {
  for (int i = 0; i < room.count; ++i) {
    const int user = room.present[static_cast<std::size_t>(i)];
    for (std::string_view word : words)
      if (equals_ignoring_cp437_case(word, kRoster[static_cast<std::size_t>(user)].alias)) return user;
  }
  return std::nullopt;
}

// One of the present users other than `speaker`, in order of arrival; nothing when there is none.
std::optional<int> random_user_besides(const Room& room, int speaker, Random& random) {
  const int others = room.count - (is_present(room, speaker) ? 1 : 0);
  if (others == 0) return std::nullopt;
  int k = random.next() % others;
  for (int i = 0; i < room.count; ++i) {
    const int user = room.present[static_cast<std::size_t>(i)];
    if (user != speaker && k-- == 0) return user;
  }
  return std::nullopt;
}

// The partner of the local user's conversation, while present and within its time.
std::optional<int> partner_at(const Chat& chat, std::int64_t now_ms) {
  const std::optional<Partner>& partner = chat.answers.partner;
  if (!partner || now_ms >= partner->until_ms || !is_present(chat.room, partner->user)) return std::nullopt;
  return partner->user;
}

std::size_t waiting_answers(const Answers& answers, bool to_local_user) {
  return static_cast<std::size_t>(
      std::count_if(answers.waiting.begin(), answers.waiting.end(),
                    [&](const Answer& a) { return (a.to == kLocalUser) == to_local_user; }));
}

// user is a roster index, one less than the node number. replies is never null in a value that
// choose_answerer returns.
struct Answerer {
  int user;
  bool whisper;
  const Category* replies;
};

std::optional<Answerer> choose_answerer(Chat& chat, Address to, const std::vector<std::string_view>& words,
                                        std::int64_t now_ms) {
  const Category* matched = find_reply_category(chat.db, words);
  const Category* replies = matched != nullptr ? matched : find_fallback_reply(chat.db);
  if (replies == nullptr) return std::nullopt;
  if (to.node != 0) {
    const std::optional<int> user = present_user_of(chat.room, to.node);
    if (!user) return std::nullopt;
    return Answerer{*user, to.whisper, replies};
  }
  if (chat.room.count == 0) return std::nullopt;
  if (const std::optional<int> user = named_user(chat.room, words)) return Answerer{*user, false, replies};
  Random& random = chat.answers.random;
  if (const std::optional<int> partner = partner_at(chat, now_ms)) {
    if (matched == nullptr && !one_in(random, kPartnerFallbackOdds)) return std::nullopt;
    return Answerer{*partner, false, replies};
  }
  if (matched == nullptr && !one_in(random, kFallbackOdds)) return std::nullopt;
  return Answerer{random_present_user(chat.room, random), false, replies};
}

// Who of the virtual users answers a line of `speaker` to node `target` (0: everybody), if anybody.
std::optional<Answerer> choose_thread_answerer(Chat& chat, int speaker, int target,
                                               const std::vector<std::string_view>& words) {
  Random& random = chat.answers.random;
  const Category* matched = find_reply_category(chat.db, words);
  if (target != 0) {
    const std::optional<int> user = present_user_of(chat.room, target);
    const Category* replies = matched != nullptr ? matched : find_fallback_reply(chat.db);
    if (!user || *user == speaker || replies == nullptr) return std::nullopt;
    if (!one_in(random, matched != nullptr ? kThreadTriggerOdds : kThreadFallbackOdds)) return std::nullopt;
    return Answerer{*user, false, replies};
  }
  if (matched == nullptr || !one_in(random, kThreadEverybodyOdds)) return std::nullopt;
  const std::optional<int> user = random_user_besides(chat.room, speaker, random);
  if (!user) return std::nullopt;
  return Answerer{*user, false, matched};
}

// Expands the answer, `alias` giving @?@, and queues it after its typing delay; an answer to the
// local user past the most waiting drops the oldest of them.
void queue_answer(Chat& chat, const Answerer& answerer, int to, std::string_view alias, int thread_line,
                  std::int64_t now_ms) {
  if (answerer.replies->lines.empty()) return;
  Answer answer{answerer.user, to, answerer.whisper, thread_line, {}, 0};
  expand_reply(answer.message, *answerer.replies, alias, chat.db, chat.answers.random);
  answer.due_ms = now_ms + typing_delay_ms(answer.message.size());
  std::deque<Answer>& waiting = chat.answers.waiting;
  if (to == kLocalUser && waiting_answers(chat.answers, true) == kMostWaitingAnswers)
    waiting.erase(
        std::find_if(waiting.begin(), waiting.end(), [](const Answer& a) { return a.to == kLocalUser; }));
  waiting.push_back(std::move(answer));
}

void write_answer(Chat& chat, Answer& answer, std::int64_t now_ms) {
  const bool to_local_user = answer.to == kLocalUser;
  chat.console.set_text_attr(answer.whisper  ? kAttrWhite
                             : to_local_user ? kAttrLightYellow
                                             : kAttrLightGreen);
  clear_row(chat.console);
  if (to_local_user) {
    chat.answers.partner = Partner{answer.user, now_ms + kPartnerMs};
  } else {
    plan_thread_answer(chat, answer.user, answer.to + 1, answer.message, answer.thread_line, now_ms);
  }
  print_answer(chat, answer.user, {answer.to + 1, answer.whisper}, std::move(answer.message));
}

}  // namespace

int typing_delay_ms(std::size_t characters) {
  // The upper limit takes over at 88 characters: 87 give 1500 + 3480 = 4980, while 88 would give
  // 5020 and get 5000.
  const std::size_t ms = kTypingStartMs + characters * kTypingMsPerCharacter;
  return static_cast<int>(std::min<std::size_t>(ms, kTypingMostMs));
}

void plan_answer(Chat& chat, Address to, std::string_view text, std::string_view alias, std::int64_t now_ms) {
  if (const std::optional<Answerer> answerer = choose_answerer(chat, to, words_of_line(text), now_ms))
    queue_answer(chat, *answerer, kLocalUser, alias, 0, now_ms);
}

void plan_thread_answer(Chat& chat, int speaker, int target, std::string_view message, int thread_line,
                        std::int64_t now_ms) {
  if (thread_line >= kThreadLines || waiting_answers(chat.answers, false) >= kMostWaitingThreadAnswers)
    return;
  if (const std::optional<Answerer> answerer =
          choose_thread_answerer(chat, speaker, target, words_of_line(message)))
    queue_answer(chat, *answerer, speaker, kRoster[static_cast<std::size_t>(speaker)].alias, thread_line + 1,
                 now_ms);
}

void write_due_answers(Chat& chat, std::int64_t now_ms) {
  std::deque<Answer>& waiting = chat.answers.waiting;
  std::erase_if(waiting, [&](const Answer& answer) { return !is_present(chat.room, answer.user); });
  // The answers to the local user first, then those between virtual users, each kind oldest first;
  // taken out before they are written, since writing one may plan the next answer of its thread.
  std::vector<Answer> due;
  for (const bool to_local_user : {true, false}) {
    for (auto it = waiting.begin(); it != waiting.end();) {
      if (it->due_ms <= now_ms && (it->to == kLocalUser) == to_local_user) {
        due.push_back(std::move(*it));
        it = waiting.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (Answer& answer : due) write_answer(chat, answer, now_ms);
}

std::optional<std::int64_t> next_answer_due(const Chat& chat) {
  std::optional<std::int64_t> due;
  // For the same reason every answer is compared, not just the front one; an empty queue leaves
  // due unset.
  for (const Answer& answer : chat.answers.waiting)
    due = std::min(due.value_or(answer.due_ms), answer.due_ms);
  return due;
}

}  // namespace velmora
