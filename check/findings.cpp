#include "check/findings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "check/category_graph.h"
#include "check/name_match.h"
#include "phrases/expand.h"
#include "text/random.h"
#include "text/text_format.h"

namespace velmora {
namespace {

// Expansions drawn for a line whose longest expansion cannot be computed exactly.
constexpr int kLengthSamples = 200;

// Findings within single phrase lines: macros naming no category, an unclosed "@", comment look-alikes.

// Spaces or tabs and then ";": reads as a comment to the eye, but only a ";" in the first column is one.
bool looks_like_comment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != 0 && first != std::string_view::npos && line[first] == ';';
}

void check_macros(const PhraseDatabase& db, std::string_view line, int line_number, Diagnostics& out) {
  const MacroScan scan = scan_macros(line);
  std::vector<std::string_view> reported;
  for (std::string_view name : scan.macros) {
    if (find_category(db, name) != nullptr) continue;
    if (std::find(reported.begin(), reported.end(), name) != reported.end()) continue;
    reported.push_back(name);
    const Category* nearest = nearest_category(db, name);
    out.push_back({line_number, nearest == nullptr
                                    ? format_text("macro \"@%s@\" names no category", {name})
                                    : format_text("macro \"@%s@\" names no category; did you mean \"%s\"?",
                                                  {name, nearest->name})});
  }
  if (scan.unclosed) out.push_back({line_number, "\"@\" with no closing \"@\""});
}

void check_lines(const PhraseDatabase& db, Diagnostics& out) {
  for (const Category& category : db.categories) {
    for (std::size_t k = 0; k < category.lines.size(); ++k) {
      const std::string_view line = category.lines[k];
      const int line_number = phrase_line_number(category, k);
      if (looks_like_comment(line))
        out.push_back(
            {line_number, "line begins with a space before \";\": it is a phrase line, not a comment"});
      check_macros(db, line, line_number, out);
    }
  }
}

// Findings about whole categories: never reached, endless, or named by a macro but empty.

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

// Findings about length: lines whose expansion can outgrow a message.

// Far beyond any real expansion, so sums of fan-outs can neither overflow nor look small.
constexpr std::uint64_t kSaturated = std::uint64_t{1} << 60;

std::uint64_t add(std::uint64_t a, std::uint64_t b) {
  return std::min(kSaturated, a + b);
}

// The longest expansion, and the fewest matched macros an expansion that long needs.
struct Longest {
  std::uint64_t length = 0;
  std::uint64_t macros = 0;
  bool longer_than(const Longest& other) const {
    return length != other.length ? length > other.length : macros < other.macros;
  }
};

// Longest expansions of categories reached at each nesting depth, ignoring the message bound; depth
// limits them even through cycles, as it does expansion.
class LongestTable {
 public:
  explicit LongestTable(const CategoryGraph& graph) : graph_(graph), memo_(graph.lines.size()) {}

  Longest of_line(const LineShape& shape, int depth) {
    Longest sum{shape.text_length, 0};
    for (int target : shape.targets) {
      const Longest part = of_category(target, depth + 1);
      sum.length = add(sum.length, part.length);
      sum.macros = add(sum.macros, part.macros);
    }
    return sum;
  }

  Longest of_category(int category, int depth) {
    if (depth > kMaxMacroDepth || category == kNoCategory) return {};
    const auto c = static_cast<std::size_t>(category);
    if (graph_.lines[c].empty()) return {};
    std::optional<Longest>& known = memo_[c][static_cast<std::size_t>(depth)];
    if (!known) {
      Longest best;
      for (const LineShape& shape : graph_.lines[c]) {
        const Longest candidate = of_line(shape, depth);
        if (candidate.longer_than(best)) best = candidate;
      }
      best.macros = add(best.macros, 1);
      known = best;
    }
    return *known;
  }

 private:
  const CategoryGraph& graph_;
  std::vector<std::array<std::optional<Longest>, kMaxMacroDepth + 1>> memo_;
};

// One drawn expansion, measured: the same nesting and macro bounds as expansion, no message bound.
struct MeasuredExpansion {
  const CategoryGraph& graph;
  Random& random;
  std::uint64_t length = 0;
  int macros = 0;

  void line(const LineShape& shape, int depth) {
    length += shape.text_length;
    for (int target : shape.targets) macro(target, depth + 1);
  }

  void macro(int category, int depth) {
    if (depth > kMaxMacroDepth || category == kNoCategory) return;
    const auto& lines = graph.lines[static_cast<std::size_t>(category)];
    if (lines.empty() || ++macros > kMaxMacros) return;
    const auto n = static_cast<int>(lines.size());
    line(lines[static_cast<std::size_t>(random.next() % n)], depth);
  }
};

std::uint64_t longest_sampled(const CategoryGraph& graph, const LineShape& shape, int depth) {
  SeededRandom random(1);
  std::uint64_t longest = 0;
  for (int i = 0; i < kLengthSamples; ++i) {
    MeasuredExpansion expansion{graph, random};
    expansion.line(shape, depth);
    longest = std::max(longest, expansion.length);
  }
  return longest;
}

int as_int(std::uint64_t n) {
  return static_cast<int>(std::min<std::uint64_t>(n, std::numeric_limits<int>::max()));
}

// Reports each line whose expansion can pass kMaxMessage where no category it leads to (outside its
// own cycle) can already do so alone: the longest length is computed under the expansion's nesting
// bound where that is exact, else the longest of kLengthSamples drawn expansions (a fixed seed, so a
// file always gets the same report).
void check_expansion_lengths(const PhraseDatabase& db, const CategoryGraph& graph, Diagnostics& out) {
  LongestTable table(graph);
  const Components components = strongly_connected_components(category_edges(db, graph));
  for (std::size_t c = 0; c < graph.lines.size(); ++c) {
    const Category& category = db.categories[c];
    for (std::size_t k = 0; k < graph.lines[c].size(); ++k) {
      const LineShape& shape = graph.lines[c][k];
      // A level template starts a message; any other line starts inside at least one macro.
      const int depth = c == 0 && k < kLevelTemplates ? 0 : 1;
      const Longest longest = table.of_line(shape, depth);
      if (longest.length <= kMaxMessage) continue;
      const bool a_part_is_too_long = std::any_of(shape.targets.begin(), shape.targets.end(), [&](int t) {
        return t != kNoCategory && components.of[static_cast<std::size_t>(t)] != components.of[c] &&
               table.of_category(t, depth + 1).length > kMaxMessage;
      });
      if (a_part_is_too_long) continue;
      const int line = phrase_line_number(category, k);
      if (longest.macros <= static_cast<std::uint64_t>(kMaxMacros)) {
        out.push_back({line, format_text("expansion can reach %d characters; a message holds %d",
                                         {as_int(longest.length), static_cast<int>(kMaxMessage)})});
        continue;
      }
      const std::uint64_t sampled = longest_sampled(graph, shape, depth);
      if (sampled > kMaxMessage)
        out.push_back({line, format_text("expansion reached %d characters in %d samples; a message holds %d",
                                         {as_int(sampled), kLengthSamples, static_cast<int>(kMaxMessage)})});
    }
  }
}

}  // namespace

Diagnostics check_database(const PhraseDatabase& db) {
  Diagnostics found;
  const CategoryGraph graph = build_category_graph(db);
  check_lines(db, found);
  check_categories(db, graph, found);
  check_expansion_lengths(db, graph, found);
  std::stable_sort(found.begin(), found.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  return found;
}

}  // namespace velmora
