// The phrase database as a graph: which categories each line's macros lead to, and its cycles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "phrases/phrase_database.h"

namespace velmora {

// A macro's target when its name names no category.
inline constexpr int kNoCategory = -1;

// The number of the first category in file order whose name equals name as expansion looks names up
// (letter case of A-Z ignored); kNoCategory if none.
int category_number(const PhraseDatabase& db, std::string_view name);

// Every line of the database numbered in file order, in flat arrays so that a graph costs a few bytes
// per line and macro: category c's lines are line_begin[c] to line_begin[c + 1] - 1. A macro whose name
// begins with "?" draws from no category (see draws_from_category): it has no target, and the alias
// macro @?@ counts as the longest alias in its line's text.
struct CategoryGraph {
  std::vector<std::uint32_t> line_begin;    // per category, and the number of lines at the end
  std::vector<std::uint32_t> target_begin;  // per line, into targets, and the number of targets at the end
  std::vector<std::uint32_t> text_length;   // per line: characters copied as they stand, and @?@'s
  std::vector<bool> unclosed;               // per line: its last "@" has no closing "@"
  std::vector<int> targets;                 // per macro met, the category lookup gives, or kNoCategory
  std::vector<int> first_of_name;           // per category, the first of its name (itself unless hidden)
  std::vector<bool> reply;                  // per category: a reply category, whose lines answer the user

  std::size_t categories() const { return line_begin.size() - 1; }
  std::size_t lines_of(std::size_t c) const { return line_begin[c + 1] - line_begin[c]; }
  bool has_lines(int c) const { return c != kNoCategory && lines_of(static_cast<std::size_t>(c)) > 0; }
  std::span<const int> targets_of(std::size_t line) const {
    return std::span<const int>(targets).subspan(target_begin[line],
                                                 target_begin[line + 1] - target_begin[line]);
  }
};

CategoryGraph build_category_graph(const PhraseDatabase& db);

// Whether a macro of this name draws a line from a category: @?@ gives the alias and the other names
// beginning with "?", which reply categories have, give nothing.
bool draws_from_category(std::string_view macro);

// A directed graph of categories as lists of successors: node c's are to[begin[c]] to to[begin[c + 1] - 1].
struct Edges {
  std::vector<std::uint32_t> begin;
  std::vector<int> to;
  std::span<const int> of(std::size_t c) const {
    return std::span<const int>(to).subspan(begin[c], begin[c + 1] - begin[c]);
  }
};

// The categories a category's lines lead to that have lines of their own, each once.
Edges category_edges(const CategoryGraph& graph);

// The file line of the category's line k (its header's when the loader kept none).
int phrase_line_number(const Category& category, std::size_t k);

// Strongly connected components, numbered so that every edge leads to a component of the same or a
// lower number (the components a component leads to come first).
struct Components {
  std::vector<int> of;  // component number of each node
  std::vector<bool>
      cyclic;  // per component: it holds a cycle (two or more nodes, or a node leading to itself)
};

// Iterative, so a chain of any length cannot exhaust the stack.
Components strongly_connected_components(const Edges& edges);

}  // namespace velmora
