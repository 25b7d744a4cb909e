// Findings about whole categories: never reached, endless, or named by a macro but empty.
#pragma once

#include "check/category_graph.h"
#include "check/findings.h"
#include "phrases/phrase_database.h"

namespace velmora {

void check_categories(const PhraseDatabase& db, const CategoryGraph& graph, Diagnostics& out);

}  // namespace velmora
