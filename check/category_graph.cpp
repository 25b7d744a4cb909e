#include "check/category_graph.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "phrases/macro_walk.h"

namespace velmora {

MacroScan scan_macros(std::string_view line) {
  MacroScan scan;
  walk_macros(
      line,
      [&scan](std::string_view text) {
        scan.text_length += text.size();
        scan.unclosed |= text.front() == '@';
      },
      [&scan](std::string_view name) { scan.macros.push_back(name); });
  return scan;
}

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

Components strongly_connected_components(const std::vector<std::vector<int>>& edges) {
  const std::size_t n = edges.size();
  constexpr int kUnvisited = -1;
  std::vector<int> index(n, kUnvisited), low(n, 0);
  std::vector<bool> on_stack(n, false);
  std::vector<int> stack;
  Components result;
  result.of.assign(n, 0);
  std::vector<int> sizes;
  int next_index = 0;

  struct Frame {
    int node;
    std::size_t next_edge;
  };
  std::vector<Frame> frames;
  for (std::size_t root = 0; root < n; ++root) {
    if (index[root] != kUnvisited) continue;
    frames.push_back({static_cast<int>(root), 0});
    index[root] = low[root] = next_index++;
    stack.push_back(static_cast<int>(root));
    on_stack[root] = true;
    while (!frames.empty()) {
      // By value and index: the push_back below may move the frames.
      const auto v = static_cast<std::size_t>(frames.back().node);
      const std::size_t next_edge = frames.back().next_edge;
      if (next_edge < edges[v].size()) {
        ++frames.back().next_edge;
        const auto w = static_cast<std::size_t>(edges[v][next_edge]);
        if (index[w] == kUnvisited) {
          index[w] = low[w] = next_index++;
          stack.push_back(static_cast<int>(w));
          on_stack[w] = true;
          frames.push_back({static_cast<int>(w), 0});
        } else if (on_stack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      if (low[v] == index[v]) {
        const int id = static_cast<int>(sizes.size());
        int size = 0;
        int w;
        do {
          w = stack.back();
          stack.pop_back();
          on_stack[static_cast<std::size_t>(w)] = false;
          result.of[static_cast<std::size_t>(w)] = id;
          ++size;
        } while (static_cast<std::size_t>(w) != v);
        sizes.push_back(size);
      }
      frames.pop_back();
      if (!frames.empty()) {
        const auto parent = static_cast<std::size_t>(frames.back().node);
        low[parent] = std::min(low[parent], low[v]);
      }
    }
  }

  result.cyclic.assign(sizes.size(), false);
  for (std::size_t c = 0; c < sizes.size(); ++c) result.cyclic[c] = sizes[c] > 1;
  for (std::size_t v = 0; v < n; ++v)
    for (int w : edges[v])
      if (static_cast<std::size_t>(w) == v) result.cyclic[static_cast<std::size_t>(result.of[v])] = true;
  return result;
}

}  // namespace velmora
