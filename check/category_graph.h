// The phrase database as a graph: which categories each line's macros lead to.
#pragma once

#include <cstddef>
#include <vector>

#include "phrases/phrase_database.h"

namespace velmora {

inline constexpr int kNoCategory = -1;

struct LineShape {
  std::size_t text_length = 0;
  std::vector<int> targets;  // per macro met, the category lookup gives, or kNoCategory
};

struct CategoryGraph {
  std::vector<std::vector<LineShape>> lines;  // [category][line]
};

CategoryGraph build_category_graph(const PhraseDatabase& db);

// The categories a category's lines lead to that have lines of their own, each once.
std::vector<std::vector<int>> category_edges(const PhraseDatabase& db, const CategoryGraph& graph);

// The index of a category of db, or kNoCategory for nullptr.
int category_index(const PhraseDatabase& db, const Category* category);

// The file line of the category's line k (its header's when the loader kept none).
int phrase_line_number(const Category& category, std::size_t k);

}  // namespace velmora
