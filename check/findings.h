// What the checker finds in a loaded phrase database: the file line of each finding and its text.
#pragma once

#include <string>
#include <vector>

#include "check/category_graph.h"
#include "phrases/phrase_database.h"

namespace velmora {

struct Diagnostic {
  int line = 0;
  std::string text;  // code page 437, as the data it quotes
  bool operator==(const Diagnostic&) const = default;
};

using Diagnostics = std::vector<Diagnostic>;

// What the warnings say of each category, one flag per category.
struct CategoryFlaws {
  std::vector<bool> hidden;           // an earlier category has its name
  std::vector<bool> unreached;        // no level template leads to it
  std::vector<bool> endless;          // it can only expand into itself
  std::vector<bool> empty_but_named;  // a macro names it but it has no lines
};

CategoryFlaws category_flaws(const CategoryGraph& graph);

// Everything found in db, in file line order.
Diagnostics check_database(const PhraseDatabase& db);

}  // namespace velmora
