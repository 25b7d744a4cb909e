#include "check/category_checks.h"

#include <algorithm>
#include <cstddef>

#include "check/components.h"
#include "text/text_format.h"

namespace velmora {
namespace {

// What the level templates can lead to, through any number of macros; an empty category is reached
// too, though nothing leads on from it.
std::vector<bool> reached_from_templates(const CategoryGraph& graph) {
  std::vector<bool> reached(graph.lines.size(), false);
  std::vector<int> todo;
  auto reach = [&](int target) {
    if (target == kNoCategory || reached[static_cast<std::size_t>(target)]) return;
    reached[static_cast<std::size_t>(target)] = true;
    todo.push_back(target);
  };
  if (!graph.lines.empty()) {
    const std::size_t templates = std::min<std::size_t>(kLevelTemplates, graph.lines[0].size());
    for (std::size_t k = 0; k < templates; ++k)
      for (int target : graph.lines[0][k].targets) reach(target);
  }
  while (!todo.empty()) {
    const auto c = static_cast<std::size_t>(todo.back());
    todo.pop_back();
    for (const LineShape& shape : graph.lines[c])
      for (int target : shape.targets) reach(target);
  }
  return reached;
}

// A category can end when one of its lines leads only to categories that can end, to empty ones or to
// none. Worked out from the lines that end at once, so each macro is looked at a bounded number of times.
std::vector<bool> can_end(const CategoryGraph& graph) {
  struct LineRef {
    std::size_t category, line;
  };
  const std::size_t n = graph.lines.size();
  std::vector<std::vector<std::size_t>> waiting(n);  // per category, the lines still waiting for it
  std::vector<std::vector<LineRef>> waiters(n);      // per category, every line whose macros name it
  std::vector<bool> ends(n, false);
  std::vector<std::size_t> todo;
  auto mark = [&](std::size_t c) {
    if (ends[c]) return;
    ends[c] = true;
    todo.push_back(c);
  };
  for (std::size_t c = 0; c < n; ++c) {
    waiting[c].assign(graph.lines[c].size(), 0);
    for (std::size_t k = 0; k < graph.lines[c].size(); ++k) {
      for (int t : graph.lines[c][k].targets) {
        if (t == kNoCategory || graph.lines[static_cast<std::size_t>(t)].empty()) continue;
        ++waiting[c][k];
        waiters[static_cast<std::size_t>(t)].push_back({c, k});
      }
      if (waiting[c][k] == 0) mark(c);
    }
  }
  while (!todo.empty()) {
    const std::size_t t = todo.back();
    todo.pop_back();
    for (const LineRef& ref : waiters[t])
      if (--waiting[ref.category][ref.line] == 0) mark(ref.category);
  }
  return ends;
}

// The categories that cannot end and lead back to themselves; those that cannot end only because they
// lead into such a cycle are left out, since mending the cycle mends them.
std::vector<bool> endless_cycles(const PhraseDatabase& db, const CategoryGraph& graph) {
  const std::vector<bool> ends = can_end(graph);
  std::vector<std::vector<int>> edges = category_edges(db, graph);
  for (std::size_t c = 0; c < edges.size(); ++c) {
    if (ends[c]) edges[c].clear();
    std::erase_if(edges[c], [&](int t) { return ends[static_cast<std::size_t>(t)]; });
  }
  const Components components = strongly_connected_components(edges);
  std::vector<bool> endless(edges.size(), false);
  for (std::size_t c = 0; c < edges.size(); ++c)
    endless[c] =
        !ends[c] && !graph.lines[c].empty() && components.cyclic[static_cast<std::size_t>(components.of[c])];
  return endless;
}

std::vector<bool> named_by_a_macro(const CategoryGraph& graph) {
  std::vector<bool> named(graph.lines.size(), false);
  for (const auto& lines : graph.lines)
    for (const LineShape& shape : lines)
      for (int target : shape.targets)
        if (target != kNoCategory) named[static_cast<std::size_t>(target)] = true;
  return named;
}

}  // namespace

void check_categories(const PhraseDatabase& db, const CategoryGraph& graph, Diagnostics& out) {
  const std::vector<bool> reached = reached_from_templates(graph);
  const std::vector<bool> endless = endless_cycles(db, graph);
  const std::vector<bool> named = named_by_a_macro(graph);
  for (std::size_t c = 0; c < db.categories.size(); ++c) {
    const Category& category = db.categories[c];
    const int line = category.header_line;
    const Category* takes_its_name = find_category(db, category.name);
    if (takes_its_name != &category) {
      out.push_back(
          {line, format_text("category \"%s\" is never reached: the one at line %d has the same name",
                             {category.name, takes_its_name->header_line})});
    } else if (c != 0 && !reached[c]) {
      out.push_back(
          {line, format_text("category \"%s\" is not reached from any level template", {category.name})});
    }
    if (endless[c])
      out.push_back(
          {line, format_text("category \"%s\" can only expand into itself without end", {category.name})});
    if (named[c] && category.lines.empty())
      out.push_back({line, format_text("category \"%s\" has no lines, so the macros naming it give nothing",
                                       {category.name})});
  }
}

}  // namespace velmora
