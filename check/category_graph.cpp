/*
 * Flattens the phrase database into arrays of numbers and finds the cycles among its categories.
 * build_category_graph walks the macros of each line and records their targets, category_edges
 * reduces those to one sorted successor list per category, and strongly_connected_components
 * groups the categories that can reach each other. Each result feeds the next, and a category's
 * number is its position in db.categories throughout, so the graph describes the database only
 * while that order stays unchanged.
 */
#include "check/category_graph.h"

#include <algorithm>
#include <string_view>

#include "phrases/expand.h"
#include "phrases/macro_walk.h"
#include "phrases/reply_category.h"

namespace velmora {

int category_number(const PhraseDatabase& db, std::string_view name) {
  const Category* found = find_category(db, name);
  // The subtraction gives an index because find_category points into db.categories itself.
  return found == nullptr ? kNoCategory : static_cast<int>(found - db.categories.data());
}

CategoryGraph build_category_graph(const PhraseDatabase& db) {
  CategoryGraph graph;
  graph.first_of_name = first_of_names(db);
  graph.line_begin.reserve(db.categories.size() + 1);
  // The leading 0 lets every range end where the next begins: categories of 2, 0 and 3 lines give
  // 0, 2, 2, 5, and the empty one needs no special case.
  graph.line_begin.push_back(0);
  graph.reply.reserve(db.categories.size());
  for (const Category& category : db.categories) {
    graph.line_begin.push_back(graph.line_begin.back() + static_cast<std::uint32_t>(category.lines.size()));
    graph.reply.push_back(is_reply_category(category.name));
  }
  const std::size_t lines = graph.line_begin.back();
  graph.target_begin.reserve(lines + 1);
  graph.text_length.reserve(lines);
  graph.unclosed.reserve(lines);
  graph.target_begin.push_back(0);
  for (const Category& category : db.categories) {
    for (std::string_view line : category.lines) {
      std::uint32_t text_length = 0;
      bool unclosed = false;
      walk_macros(
          line,
          [&](std::string_view text) {
            text_length += static_cast<std::uint32_t>(text.size());
            // A piece of plain text that starts with "@" marks an unclosed macro. The |= keeps the
            // mark if further pieces follow.
            unclosed |= text.front() == '@';
          },
          [&](std::string_view name) {
            // A name that finds no category is still stored, as kNoCategory, so users of targets
            // must test for it before indexing.
            if (draws_from_category(name))
              graph.targets.push_back(category_number(db, name));
            else if (name == kAliasMacro)
              text_length += kMaxAlias;
          });
      graph.text_length.push_back(text_length);
      graph.unclosed.push_back(unclosed);
      // Added once per line, even for a line without macros, to keep this array in step with the
      // line numbers.
      graph.target_begin.push_back(static_cast<std::uint32_t>(graph.targets.size()));
    }
  }
  return graph;
}

bool draws_from_category(std::string_view macro) {
  return !is_reply_category(macro);
}

Edges category_edges(const CategoryGraph& graph) {
  Edges edges;
  edges.begin.reserve(graph.categories() + 1);
  edges.begin.push_back(0);
  for (std::size_t c = 0; c < graph.categories(); ++c) {
    const std::size_t first = edges.to.size();
    for (std::uint32_t l = graph.line_begin[c]; l < graph.line_begin[c + 1]; ++l)
      for (int target : graph.targets_of(l))
        if (graph.has_lines(target)) edges.to.push_back(target);
    // Only the part from first on belongs to category c. Sorting comes before unique, which drops
    // only neighbouring duplicates: targets 4, 2, 4 become 2, 4, 4 and then 2, 4.
    std::sort(edges.to.begin() + static_cast<std::ptrdiff_t>(first), edges.to.end());
    edges.to.erase(std::unique(edges.to.begin() + static_cast<std::ptrdiff_t>(first), edges.to.end()),
                   edges.to.end());
    edges.begin.push_back(static_cast<std::uint32_t>(edges.to.size()));
  }
  return edges;
}

int phrase_line_number(const Category& category, std::size_t k) {
  return k < category.line_numbers.size() ? category.line_numbers[k] : category.header_line;
}

namespace {

// Per component, given the component of each node and the size of each component: whether it holds a
// cycle, two or more nodes or a node that leads to itself.
std::vector<bool> cyclic_components(const Edges& edges, const std::vector<int>& of,
                                    const std::vector<int>& sizes) {
  std::vector<bool> cyclic(sizes.size(), false);
  for (std::size_t c = 0; c < sizes.size(); ++c) cyclic[c] = sizes[c] > 1;
  // A component of one node is cyclic only if that node has an edge to itself, which its size
  // cannot show.
  for (std::size_t v = 0; v < of.size(); ++v)
    for (int w : edges.of(v))
      if (static_cast<std::size_t>(w) == v) cyclic[static_cast<std::size_t>(of[v])] = true;
  return cyclic;
}

}  // namespace

// Tarjan's algorithm, with frames standing in for the call stack. index is the order of first
// visit, and low is the smallest index found reachable within the open part of the search.
// edges.begin must hold at least its leading 0, or n wraps around.
Components strongly_connected_components(const Edges& edges) {
  const std::size_t n = edges.begin.size() - 1;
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
      if (next_edge < edges.of(v).size()) {
        // Advanced before descending, so that the node resumes at its next edge once the successor
        // is finished.
        ++frames.back().next_edge;
        const auto w = static_cast<std::size_t>(edges.of(v)[next_edge]);
        if (index[w] == kUnvisited) {
          index[w] = low[w] = next_index++;
          stack.push_back(static_cast<int>(w));
          on_stack[w] = true;
          frames.push_back({static_cast<int>(w), 0});
        } else if (on_stack[w]) {
          // A visited node that has left the stack belongs to a finished component. Taking its
          // index would lower low[v] wrongly and keep v from closing its own component.
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      // v is the first visited node of its component, and everything above it on the stack belongs
      // with it. With edges 0 to 1, 1 to 0 and 1 to 2, node 2 closes first as component 0, then
      // nodes 1 and 0 together as component 1.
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
        // Passes the result up as a returning recursive call would. If v has just closed its
        // component, low[v] is greater than the parent's index and changes nothing.
        low[parent] = std::min(low[parent], low[v]);
      }
    }
  }

  result.cyclic = cyclic_components(edges, result.of, sizes);
  return result;
}

}  // namespace velmora
