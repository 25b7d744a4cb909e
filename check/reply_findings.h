// What the checker finds in reply categories' names: the trigger words that can never answer.
#pragma once

#include <vector>

#include "check/category_graph.h"
#include "check/finding.h"
#include "phrases/phrase_database.h"

namespace velmora {

// A reply category with no trigger words (the fallback "?*" aside); each trigger word that holds a
// character other than a letter or a digit (before a closing "*"), which no word of a line matches;
// and each trigger word that an earlier reply category already takes: every word it matches, a
// trigger of the earlier one matches too (a later fallback's "*" is taken by the first fallback).
// Hidden categories are left to their own finding.
void check_reply_categories(const PhraseDatabase& db, const CategoryGraph& graph, Findings& out);

// Per category: a reply category that can never answer, having no trigger words or none that
// matches a word and is not taken by earlier reply categories, as check_reply_categories finds them.
std::vector<bool> never_answering(const PhraseDatabase& db, const CategoryGraph& graph);

// The trigger of reply category `category` that a kTakenTrigger finding names.
std::string_view taking_trigger(const PhraseDatabase& db, const Finding& finding);

}  // namespace velmora
