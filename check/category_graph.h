// The phrase database as a graph: which categories each line's macros lead to, and its cycles.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "phrases/phrase_database.h"

namespace velmora {

inline constexpr int kNoCategory = -1;

// A phrase line taken apart the way expansion walks it: literal text and @name@ macros.
struct MacroScan {
  std::size_t text_length = 0;           // characters copied as they stand, an unclosed "@" tail included
  std::vector<std::string_view> macros;  // the names between each "@" pair, in the order met
  bool unclosed = false;                 // the last "@" has no closing "@"
};

MacroScan scan_macros(std::string_view line);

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

// Strongly connected components of a directed graph given as lists of successors.
struct Components {
  std::vector<int> of;  // component number of each node
  std::vector<bool>
      cyclic;  // per component: it holds a cycle (two or more nodes, or a node leading to itself)
};

// Iterative, so a chain of any length cannot exhaust the stack.
Components strongly_connected_components(const std::vector<std::vector<int>>& edges);

}  // namespace velmora
