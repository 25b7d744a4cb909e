// Chains of macros nested deeper than expansion goes, which the room cuts without a word.
#pragma once

#include "check/category_graph.h"
#include "check/finding.h"
#include "phrases/phrase_database.h"

namespace velmora {

// Follows the deepest chain of macros from each level template and reply line; where one runs past
// kMaxMacroDepth, reports the line whose macro is cut (once, for the first line it is met from).
// Cycles are followed once round: going round them again is what the length findings are about.
void check_macro_depth(const PhraseDatabase& db, const CategoryGraph& graph, const Components& components,
                       Findings& out);

}  // namespace velmora
