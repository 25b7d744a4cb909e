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

// A line to everybody that no trigger matches gets a fallback answer once in so many.
inline constexpr int kFallbackOdds = 4;

// The first present user, in order of arrival, whose alias is one of the words.
std::optional<int> named_user(const Room& room, const std::vector<std::string_view>& words) {
  for (int i = 0; i < room.count; ++i) {
    const int user = room.present[static_cast<std::size_t>(i)];
    for (std::string_view word : words)
      if (equals_ignoring_cp437_case(word, kRoster[static_cast<std::size_t>(user)].alias)) return user;
  }
  return std::nullopt;
}

struct Answerer {
  int user;
  bool whisper;
  const Category* replies;
};

std::optional<Answerer> choose_answerer(Chat& chat, Address to, const std::vector<std::string_view>& words) {
  const Category* matched = find_reply_category(chat.db, words);
  const Category* replies = matched != nullptr ? matched : find_fallback_reply(chat.db);
  if (replies == nullptr) return std::nullopt;
  if (to.node != 0) {
    const int user = static_cast<int>(to.node - 1);
    if (to.node > kRosterSize || !is_present(chat.room, user)) return std::nullopt;
    return Answerer{user, to.whisper, replies};
  }
  if (chat.room.count == 0) return std::nullopt;
  if (const std::optional<int> user = named_user(chat.room, words)) return Answerer{*user, false, replies};
  if (matched == nullptr && chat.answers.random.next() % kFallbackOdds != 0) return std::nullopt;
  return Answerer{random_present_user(chat.room, chat.answers.random), false, replies};
}

}  // namespace

int typing_delay_ms(std::size_t characters) {
  const std::size_t ms = kTypingStartMs + characters * kTypingMsPerCharacter;
  return static_cast<int>(std::min<std::size_t>(ms, kTypingMostMs));
}

void plan_answer(Chat& chat, Address to, std::string_view text, std::string_view alias, std::int64_t now_ms) {
  const std::optional<Answerer> answerer = choose_answerer(chat, to, words_of_line(text));
  if (!answerer || answerer->replies->lines.empty()) return;
  Answer answer{answerer->user, answerer->whisper, {}, 0};
  expand_reply(answer.message, *answerer->replies, alias, chat.db, chat.answers.random);
  answer.due_ms = now_ms + typing_delay_ms(answer.message.size());
  std::deque<Answer>& waiting = chat.answers.waiting;
  if (waiting.size() == kMostWaitingAnswers) waiting.pop_front();
  waiting.push_back(std::move(answer));
}

void write_due_answers(Chat& chat, std::int64_t now_ms) {
  std::deque<Answer>& waiting = chat.answers.waiting;
  std::erase_if(waiting, [&](const Answer& answer) { return !is_present(chat.room, answer.user); });
  for (auto it = waiting.begin(); it != waiting.end();) {
    if (it->due_ms > now_ms) {
      ++it;
      continue;
    }
    chat.console.set_text_attr(it->whisper ? kAttrWhite : kAttrLightGreen);
    clear_row(chat.console);
    print_answer(chat, it->user, it->whisper, std::move(it->message));
    it = waiting.erase(it);
  }
}

std::optional<std::int64_t> next_answer_due(const Chat& chat) {
  std::optional<std::int64_t> due;
  for (const Answer& answer : chat.answers.waiting)
    due = std::min(due.value_or(answer.due_ms), answer.due_ms);
  return due;
}

}  // namespace velmora
