// The category graph of a phrase database in Graphviz's DOT language, for an author to look at.
#pragma once

#include <ostream>
#include <string_view>

#include "phrases/phrase_database.h"

namespace velmora {

// One digraph, labelled with the file's name: the first category as the root of the ten level
// templates, which stand in one rank in order, and the reply categories as roots beside it in a colour
// of their own; a node per category with its name and line count, an edge per pair of categories with
// the number of macros that lead from one to the other; what the warnings name in colours, each with
// its words: a reply category that never answers, not reached, hidden by an earlier name, endless,
// empty, and a dashed node per macro name that names no category; a legend of all these. Text in UTF-8.
void write_dot(std::ostream& out, const PhraseDatabase& db, std::string_view file);

}  // namespace velmora
