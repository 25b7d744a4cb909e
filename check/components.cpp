/*
 * Finds components in one depth-first walk (Tarjan's algorithm), with a vector of frames in place
 * of recursion. A node whose low still equals its own index once its edges are done closes a
 * component.
 */
#include "check/components.h"

#include <algorithm>
#include <cstddef>

namespace velmora {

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
      Frame& frame = frames.back();
      const auto v = static_cast<std::size_t>(frame.node);
      // next_edge moves on before the push below, which may reallocate frames and invalidate this
      // reference; the continue fetches it afresh.
      if (frame.next_edge < edges[v].size()) {
        const auto w = static_cast<std::size_t>(edges[v][frame.next_edge++]);
        if (index[w] == kUnvisited) {
          index[w] = low[w] = next_index++;
          stack.push_back(static_cast<int>(w));
          on_stack[w] = true;
          frames.push_back({static_cast<int>(w), 0});
        } else if (on_stack[w]) {
          // A node off the stack belongs to a finished component, so its index must not count.
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      // Numbered on completion, after the components it leads to: with edges 0 to 1, 1 to 2 and 2
      // to 1, nodes 1 and 2 get component 0 and node 0 gets 1.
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
        } while (w != frame.node);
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
  // Size alone cannot show a single node that leads to itself.
  for (std::size_t v = 0; v < n; ++v)
    for (int w : edges[v])
      if (static_cast<std::size_t>(w) == v) result.cyclic[static_cast<std::size_t>(result.of[v])] = true;
  return result;
}

}  // namespace velmora
