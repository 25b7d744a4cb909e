// Reply categories: a category named "?" and trigger words ("?MOI HEI TERVE", "?KIIT*") holds the
// answers to a user's line that has one of its words; "?*" holds the answers to any other line.
#pragma once

#include <string_view>
#include <vector>

#include "phrases/phrase_database.h"

namespace velmora {

// A category whose name begins with "?".
bool is_reply_category(std::string_view name);
// The trigger words of a reply category: the rest of its name split at spaces ("*" for the fallback,
// none for "?" alone); none for any other category.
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

// The first reply category in file order, the fallback aside, with a trigger that matches one of the
// words (or a word of the line); nullptr if none.
const Category* find_reply_category(const PhraseDatabase& db, const std::vector<std::string_view>& words);
const Category* find_reply_category(const PhraseDatabase& db, std::string_view line);
// The first fallback category in file order; nullptr if none.
const Category* find_fallback_reply(const PhraseDatabase& db);

}  // namespace velmora
