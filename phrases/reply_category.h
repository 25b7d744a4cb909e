// Reply categories: a category named "?" and trigger words ("?MOI HEI TERVE", "?KIIT*") holds the
// answers to a user's line that has one of its words; "?*" holds the answers to any other line. The
// whisper category "?>" holds the room's private lines to the user; it answers nothing.
#pragma once

#include <string_view>
#include <vector>

#include "phrases/phrase_database.h"

namespace velmora {

// A category whose name begins with "?".
bool is_reply_category(std::string_view name);
// The whisper category, "?>".
bool is_whisper_category(std::string_view name);
// The trigger words of a reply category: the rest of its name split at spaces ("*" for the fallback,
// none for "?" alone); none for the whisper category or any other category.
std::vector<std::string_view> reply_triggers(std::string_view name);
// The fallback "?*": a reply category whose one trigger is "*".
bool is_fallback_reply(std::string_view name);

// A trigger ending in "*": a prefix, not a whole word.
bool is_prefix_trigger(std::string_view trigger);
// A trigger ending in "*" matches the words that begin with the rest of it, any other the word itself;
// letter case is ignored for every letter that has a case pair.
bool trigger_matches(std::string_view trigger, std::string_view word);
// The words of a line: its runs of letters and digits.
std::vector<std::string_view> words_of_line(std::string_view line);

// What answers a line: the reply category, its first trigger in header order that matches a word of
// the line, and the first word of the line that trigger matches.
struct ReplyMatch {
  const Category* category = nullptr;
  std::string_view trigger;
  std::string_view word;
};

// The first reply category in file order, the fallback aside, with a trigger that matches one of the
// words; category nullptr if none.
ReplyMatch match_reply(const PhraseDatabase& db, const std::vector<std::string_view>& words);
// match_reply's category alone, for the words given or those of a line.
const Category* find_reply_category(const PhraseDatabase& db, const std::vector<std::string_view>& words);
const Category* find_reply_category(const PhraseDatabase& db, std::string_view line);
// The first fallback category in file order; nullptr if none.
const Category* find_fallback_reply(const PhraseDatabase& db);
// The first whisper category in file order; nullptr if none.
const Category* find_whisper_category(const PhraseDatabase& db);

}  // namespace velmora
