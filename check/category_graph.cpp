#include "check/category_graph.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "check/macro_scan.h"

namespace velmora {

int category_index(const PhraseDatabase& db, const Category* category) {
  if (category == nullptr) return kNoCategory;
  return static_cast<int>(category - db.categories.data());
}

CategoryGraph build_category_graph(const PhraseDatabase& db) {
  // Data names the same few categories again and again: each name is looked up once.
  std::unordered_map<std::string_view, int> looked_up;
  auto lookup = [&](std::string_view name) {
    const auto [at, added] = looked_up.try_emplace(name, kNoCategory);
    if (added) at->second = category_index(db, find_category(db, name));
    return at->second;
  };
  CategoryGraph graph;
  graph.lines.resize(db.categories.size());
  for (std::size_t c = 0; c < db.categories.size(); ++c) {
    for (std::string_view line : db.categories[c].lines) {
      const MacroScan scan = scan_macros(line);
      LineShape shape;
      shape.text_length = scan.text_length;
      for (std::string_view name : scan.macros) shape.targets.push_back(lookup(name));
      graph.lines[c].push_back(std::move(shape));
    }
  }
  return graph;
}

std::vector<std::vector<int>> category_edges(const PhraseDatabase& db, const CategoryGraph& graph) {
  std::vector<std::vector<int>> edges(graph.lines.size());
  for (std::size_t c = 0; c < graph.lines.size(); ++c) {
    for (const LineShape& shape : graph.lines[c])
      for (int target : shape.targets)
        if (target != kNoCategory && !db.categories[static_cast<std::size_t>(target)].lines.empty())
          edges[c].push_back(target);
    std::sort(edges[c].begin(), edges[c].end());
    edges[c].erase(std::unique(edges[c].begin(), edges[c].end()), edges[c].end());
  }
  return edges;
}

int phrase_line_number(const Category& category, std::size_t k) {
  return k < category.line_numbers.size() ? category.line_numbers[k] : category.header_line;
}

}  // namespace velmora
