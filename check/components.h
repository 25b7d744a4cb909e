// Strongly connected components of a directed graph given as lists of successors.
#pragma once

#include <vector>

namespace velmora {

struct Components {
  std::vector<int> of;  // component number of each node
  std::vector<bool>
      cyclic;  // per component: it holds a cycle (two or more nodes, or a node leading to itself)
};

// Iterative, so a chain of any length cannot exhaust the stack.
Components strongly_connected_components(const std::vector<std::vector<int>>& edges);

}  // namespace velmora
