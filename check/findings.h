// What the checker finds in a loaded phrase database: the file line of each finding and what it says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/category_graph.h"
#include "check/finding.h"
#include "phrases/phrase_database.h"

namespace velmora {

// What the warnings say of each category, one flag per category.
struct CategoryFlaws {
  std::vector<bool> hidden;           // an earlier category has its name
  std::vector<bool> unreached;        // no level template or reply category leads to it
  std::vector<bool> endless;          // it can only expand into itself
  std::vector<bool> empty_but_named;  // a macro names it but it has no lines
};

CategoryFlaws category_flaws(const CategoryGraph& graph);

// Everything found in db, in file line order.
Findings check_database(const PhraseDatabase& db);

// Appends what the finding says: code page 437, as the data it quotes.
void append_finding_text(std::string& out, const Finding& finding, const PhraseDatabase& db);

}  // namespace velmora
