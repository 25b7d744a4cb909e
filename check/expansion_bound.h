// Findings about length: lines whose expansion can outgrow a message.
#pragma once

#include "check/category_graph.h"
#include "check/findings.h"
#include "phrases/phrase_database.h"

namespace velmora {

// Expansions drawn for a line whose longest expansion cannot be computed exactly.
inline constexpr int kLengthSamples = 200;

// Reports each line whose expansion can pass kMaxMessage where no category it leads to (outside its
// own cycle) can already do so alone: the longest length is computed under the expansion's nesting
// bound where that is exact, else the longest of kLengthSamples drawn expansions (a fixed seed, so a
// file always gets the same report).
void check_expansion_lengths(const PhraseDatabase& db, const CategoryGraph& graph, Diagnostics& out);

}  // namespace velmora
