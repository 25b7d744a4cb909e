/*
 * Picks the category that answers a user's line by reading trigger words out of category names. A
 * line is cut into words, and each reply category's name is split into triggers that are compared
 * with those words. Matching leaves the fallback out, so a caller that gets no match has to ask
 * for it separately. Triggers and words are views, valid only while the database and the line they
 * were cut from live.
 */
#include "phrases/reply_category.h"

#include <algorithm>

#include "text/cp437_case.h"

namespace velmora {
namespace {

constexpr char kReplyMark = '?';
constexpr char kPrefixMark = '*';
constexpr std::string_view kWhisperCategory = "?>";

}  // namespace

bool is_reply_category(std::string_view name) {
  return !name.empty() && name.front() == kReplyMark;
}

bool is_whisper_category(std::string_view name) {
  return name == kWhisperCategory;
}

std::vector<std::string_view> reply_triggers(std::string_view name) {
  std::vector<std::string_view> triggers;
  if (!is_reply_category(name) || is_whisper_category(name)) return triggers;
  std::string_view rest = name.substr(1);
  while (!rest.empty()) {
    // With no space left, find gives npos and min turns it into the rest's length, so the last
    // trigger needs no case of its own.
    const std::size_t end = std::min(rest.find(' '), rest.size());
    // A doubled space gives end 0 and adds no trigger: "?MOI  HEI" yields MOI and HEI.
    if (end > 0) triggers.push_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return triggers;
}

bool is_fallback_reply(std::string_view name) {
  const std::vector<std::string_view> triggers = reply_triggers(name);
  // Counted on triggers, not on the whole name, so "?* " is a fallback too, while "?MOI *" is an
  // ordinary category whose "*" matches every word.
  return triggers.size() == 1 && triggers.front().size() == 1 && triggers.front().front() == kPrefixMark;
}

bool is_prefix_trigger(std::string_view trigger) {
  return !trigger.empty() && trigger.back() == kPrefixMark;
}

bool trigger_matches(std::string_view trigger, std::string_view word) {
  if (is_prefix_trigger(trigger))
    return starts_with_ignoring_cp437_case(word, trigger.substr(0, trigger.size() - 1));
  return equals_ignoring_cp437_case(word, trigger);
}

std::vector<std::string_view> words_of_line(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && !is_cp437_letter_or_digit(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && is_cp437_letter_or_digit(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

ReplyMatch match_reply(const PhraseDatabase& db, const std::vector<std::string_view>& words) {
  if (words.empty()) return {};
  for (const Category& category : db.categories) {
    if (!is_reply_category(category.name) || is_fallback_reply(category.name)) continue;
    // The whisper category passes the test above but has no triggers, so it never matches.
    for (std::string_view trigger : reply_triggers(category.name))
      for (std::string_view word : words)
        if (trigger_matches(trigger, word)) return {&category, trigger, word};
  }
  return {};
}

const Category* find_reply_category(const PhraseDatabase& db, const std::vector<std::string_view>& words) {
  return match_reply(db, words).category;
}

const Category* find_reply_category(const PhraseDatabase& db, std::string_view line) {
  return find_reply_category(db, words_of_line(line));
}

const Category* find_fallback_reply(const PhraseDatabase& db) {
  for (const Category& category : db.categories)
    if (is_fallback_reply(category.name)) return &category;
  return nullptr;
}

const Category* find_whisper_category(const PhraseDatabase& db) {
  return find_category(db, kWhisperCategory);
}

}  // namespace velmora
