#include "check/macro_depth.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "phrases/expand.h"
#include "phrases/macro_walk.h"

namespace velmora {
namespace {

// Levels of macros in the deepest chain below each category, the category itself counting one;
// within a cycle only the ways out count, so every chain is gone round once at most.
class ChainLevels {
 public:
  struct Deepest {
    int levels = 0;          // below the line
    std::uint32_t line = 0;  // the line whose macros go that deep
    std::size_t macro = 0;   // the macro of the line they go through, counted among its targets
  };

  ChainLevels(const CategoryGraph& graph, const Components& components)
      : graph_(graph), components_(components), levels_(graph.categories(), 0), deepest_(graph.categories()) {
    // Components come sinks first, so the categories a category leads out to are done before it.
    std::vector<std::uint32_t> order(graph.categories());
    for (std::uint32_t c = 0; c < order.size(); ++c) order[c] = c;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return components.of[a] < components.of[b]; });
    for (std::uint32_t c : order) {
      if (graph.lines_of(c) == 0) continue;
      deepest_[c] = deepest_line_of(c);
      levels_[c] = deepest_[c].levels + 1;
    }
  }

  // The deepest of a line's macros that lead out of category `from` (kNoCategory: any of them).
  Deepest deepest_macro(std::uint32_t line, int from) const {
    Deepest deepest{0, line, 0};
    const std::span<const int> targets = graph_.targets_of(line);
    for (std::size_t m = 0; m < targets.size(); ++m) {
      const int t = targets[m];
      if (!graph_.has_lines(t) || (from != kNoCategory && same_component(t, from))) continue;
      const int levels = levels_[static_cast<std::size_t>(t)];
      if (levels > deepest.levels) deepest = {levels, line, m};
    }
    return deepest;
  }

  // The category's line whose macros lead out of it deepest.
  const Deepest& deepest_line(int category) const { return deepest_[static_cast<std::size_t>(category)]; }

 private:
  Deepest deepest_line_of(std::size_t c) const {
    Deepest deepest{0, graph_.line_begin[c], 0};
    for (std::uint32_t l = graph_.line_begin[c]; l < graph_.line_begin[c + 1]; ++l) {
      const Deepest here = deepest_macro(l, static_cast<int>(c));
      if (here.levels > deepest.levels) deepest = here;
    }
    return deepest;
  }

  bool same_component(int a, int b) const {
    return components_.of[static_cast<std::size_t>(a)] == components_.of[static_cast<std::size_t>(b)];
  }

  const CategoryGraph& graph_;
  const Components& components_;
  std::vector<int> levels_;
  std::vector<Deepest> deepest_;  // per category, its line that leads out deepest
};

// The name of the line's macro number `index` among those that name categories, as it is written.
std::string_view macro_name(std::string_view line, std::size_t index) {
  std::string_view found;
  std::size_t m = 0;
  walk_macros(
      line, [](std::string_view) {},
      [&](std::string_view name) {
        if (draws_from_category(name) && m++ == index) found = name;
      });
  return found;
}

// The category and line number of the graph's line l.
struct LineAt {
  std::size_t category = 0;
  std::size_t k = 0;
};
LineAt line_at(const CategoryGraph& graph, std::uint32_t l) {
  const auto after = std::upper_bound(graph.line_begin.begin(), graph.line_begin.end(), l);
  const auto c = static_cast<std::size_t>(after - graph.line_begin.begin() - 1);
  return {c, l - graph.line_begin[c]};
}

int file_line(const PhraseDatabase& db, const CategoryGraph& graph, std::uint32_t l) {
  const LineAt at = line_at(graph, l);
  return phrase_line_number(db.categories[at.category], at.k);
}

}  // namespace

void check_macro_depth(const PhraseDatabase& db, const CategoryGraph& graph, const Components& components,
                       Findings& out) {
  const ChainLevels levels(graph, components);
  std::unordered_set<std::uint32_t> reported;
  auto follow = [&](std::uint32_t root, int depth) {
    ChainLevels::Deepest step = levels.deepest_macro(root, kNoCategory);
    if (depth + step.levels <= kMaxMacroDepth) return;
    // The line at depth `depth` holds macros at depth + 1: walk down until those are the first cut.
    for (; depth + 1 <= kMaxMacroDepth; ++depth) {
      const int category = graph.targets_of(step.line)[step.macro];
      step = levels.deepest_line(category);
    }
    if (!reported.insert(step.line).second) return;
    const LineAt cut = line_at(graph, step.line);
    const Category& category = db.categories[cut.category];
    out.push_back({.line = phrase_line_number(category, cut.k),
                   .kind = FindingKind::kTooDeep,
                   .number = file_line(db, graph, root),
                   .name = macro_name(category.lines[cut.k], step.macro)});
  };
  if (graph.categories() > 0)
    for (std::uint32_t l = 0; l < std::min<std::size_t>(kLevelTemplates, graph.lines_of(0)); ++l)
      follow(l, 0);
  for (std::size_t c = 0; c < graph.categories(); ++c)
    if (graph.reply[c])
      for (std::uint32_t l = graph.line_begin[c]; l < graph.line_begin[c + 1]; ++l) follow(l, 1);
}

}  // namespace velmora
