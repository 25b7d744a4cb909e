#include "check/findings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "check/macro_depth.h"
#include "check/name_match.h"
#include "check/reply_findings.h"
#include "phrases/expand.h"
#include "phrases/macro_walk.h"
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

// The line's macros with names taken by replies, and those whose targets are kNoCategory, each name
// once, as findings; those of the second kind wait for the name probably meant: the names of a whole
// file are looked up at once, the first kMostSuggestedNames.
void report_unmatched(std::string_view line, std::span<const int> targets, int line_number,
                      std::vector<std::uint32_t>& unmatched, Findings& out) {
  const std::size_t first = out.size();
  std::size_t macro = 0;
  walk_macros(
      line, [](std::string_view) {},
      [&](std::string_view name) {
        if (name == kAliasMacro) return;
        const bool reserved = !draws_from_category(name);
        if (!reserved && targets[macro++] != kNoCategory) return;
        if (std::any_of(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                        [&](const Finding& earlier) { return earlier.name == name; }))
          return;
        if (!reserved) unmatched.push_back(static_cast<std::uint32_t>(out.size()));
        out.push_back({.line = line_number,
                       .kind = reserved ? FindingKind::kReservedMacro : FindingKind::kUnmatchedMacro,
                       .name = name});
      });
}

void check_lines(const PhraseDatabase& db, const CategoryGraph& graph, Findings& out) {
  std::vector<std::uint32_t> unmatched;  // the findings of macros naming no category
  for (std::size_t c = 0; c < db.categories.size(); ++c) {
    const Category& category = db.categories[c];
    for (std::size_t k = 0; k < category.lines.size(); ++k) {
      const std::string_view line = category.lines[k];
      const std::size_t l = graph.line_begin[c] + k;
      const int line_number = phrase_line_number(category, k);
      if (looks_like_comment(line))
        out.push_back({.line = line_number, .kind = FindingKind::kCommentLookAlike});
      const std::span<const int> targets = graph.targets_of(l);
      // A macro with a reserved name has no target: only its "@?" shows it.
      if (std::find(targets.begin(), targets.end(), kNoCategory) != targets.end() ||
          line.find("@?") != std::string_view::npos)
        report_unmatched(line, targets, line_number, unmatched, out);
      if (graph.unclosed[l]) out.push_back({.line = line_number, .kind = FindingKind::kUnclosedMacro});
    }
  }
  std::vector<std::string_view> names;
  for (std::uint32_t finding : unmatched) {
    if (names.size() == kMostSuggestedNames) break;
    names.push_back(out[finding].name);
  }
  const std::vector<const Category*> nearest = nearest_categories(db, names);
  for (std::size_t i = 0; i < nearest.size(); ++i)
    if (nearest[i] != nullptr)
      out[unmatched[i]].category = static_cast<int>(nearest[i] - db.categories.data());
}

// Findings about whole categories: never reached, endless, or named by a macro but empty.

// What the level templates and the reply categories can lead to, through any number of macros; an
// empty category is reached too, though nothing leads on from it.
std::vector<bool> reached_from_roots(const CategoryGraph& graph) {
  std::vector<bool> reached = graph.reply;
  std::vector<int> todo;
  for (std::size_t c = 0; c < graph.categories(); ++c)
    if (reached[c]) todo.push_back(static_cast<int>(c));
  auto reach_from = [&](std::uint32_t line) {
    for (int target : graph.targets_of(line)) {
      if (target == kNoCategory || reached[static_cast<std::size_t>(target)]) continue;
      reached[static_cast<std::size_t>(target)] = true;
      todo.push_back(target);
    }
  };
  if (graph.categories() > 0) {
    const std::size_t templates = std::min<std::size_t>(kLevelTemplates, graph.lines_of(0));
    for (std::uint32_t l = 0; l < templates; ++l) reach_from(l);
  }
  while (!todo.empty()) {
    const auto c = static_cast<std::size_t>(todo.back());
    todo.pop_back();
    for (std::uint32_t l = graph.line_begin[c]; l < graph.line_begin[c + 1]; ++l) reach_from(l);
  }
  return reached;
}

// A category can end when one of its lines leads only to categories that can end, to empty ones or to
// none. Worked out from the lines that end at once, so each macro is looked at a bounded number of times.
std::vector<bool> can_end(const CategoryGraph& graph) {
  const std::size_t n = graph.categories();
  const std::size_t lines = graph.line_begin[n];
  std::vector<std::uint32_t> waiting(lines, 0);  // per line, the macros still waiting for their category
  // Per category, every line whose macros name it (once per macro): waiter_line[waiter_begin[c]...].
  std::vector<std::uint32_t> waiter_begin(n + 1, 0);
  for (std::uint32_t l = 0; l < lines; ++l)
    for (int t : graph.targets_of(l))
      if (graph.has_lines(t)) ++waiter_begin[static_cast<std::size_t>(t)];
  for (std::size_t c = 1; c <= n; ++c) waiter_begin[c] += waiter_begin[c - 1];
  std::vector<std::uint32_t> waiter_line(waiter_begin[n]);
  for (std::uint32_t l = lines; l-- > 0;)
    for (int t : graph.targets_of(l))
      if (graph.has_lines(t)) {
        waiter_line[--waiter_begin[static_cast<std::size_t>(t)]] = l;
        ++waiting[l];
      }
  std::vector<std::uint32_t> category_of_line(lines);
  for (std::uint32_t c = 0; c < n; ++c)
    std::fill(category_of_line.begin() + graph.line_begin[c],
              category_of_line.begin() + graph.line_begin[c + 1], c);
  std::vector<bool> ends(n, false);
  std::vector<std::size_t> todo;
  auto mark_line_ended = [&](std::uint32_t l) {
    const std::size_t c = category_of_line[l];
    if (ends[c]) return;
    ends[c] = true;
    todo.push_back(c);
  };
  for (std::uint32_t l = 0; l < lines; ++l)
    if (waiting[l] == 0) mark_line_ended(l);
  while (!todo.empty()) {
    const std::size_t t = todo.back();
    todo.pop_back();
    for (std::uint32_t w = waiter_begin[t]; w < waiter_begin[t + 1]; ++w)
      if (--waiting[waiter_line[w]] == 0) mark_line_ended(waiter_line[w]);
  }
  return ends;
}

// The categories that cannot end and lead back to themselves; those that cannot end only because they
// lead into such a cycle are left out, since mending the cycle mends them.
std::vector<bool> endless_cycles(const CategoryGraph& graph) {
  const std::vector<bool> ends = can_end(graph);
  const Edges all = category_edges(graph);
  Edges endless_edges;
  endless_edges.begin.push_back(0);
  for (std::size_t c = 0; c < graph.categories(); ++c) {
    if (!ends[c])
      for (int t : all.of(c))
        if (!ends[static_cast<std::size_t>(t)]) endless_edges.to.push_back(t);
    endless_edges.begin.push_back(static_cast<std::uint32_t>(endless_edges.to.size()));
  }
  const Components components = strongly_connected_components(endless_edges);
  std::vector<bool> endless(graph.categories(), false);
  for (std::size_t c = 0; c < graph.categories(); ++c)
    endless[c] =
        !ends[c] && graph.lines_of(c) > 0 && components.cyclic[static_cast<std::size_t>(components.of[c])];
  return endless;
}

void check_categories(const PhraseDatabase& db, const CategoryGraph& graph, Findings& out) {
  const CategoryFlaws flaws = category_flaws(graph);
  for (std::size_t c = 0; c < db.categories.size(); ++c) {
    const int line = db.categories[c].header_line;
    const int category = static_cast<int>(c);
    if (flaws.hidden[c]) {
      const int first_header = db.categories[static_cast<std::size_t>(graph.first_of_name[c])].header_line;
      out.push_back(
          {.line = line, .kind = FindingKind::kHiddenCategory, .category = category, .number = first_header});
    } else if (flaws.unreached[c]) {
      out.push_back({.line = line, .kind = FindingKind::kUnreachedCategory, .category = category});
    }
    if (flaws.endless[c])
      out.push_back({.line = line, .kind = FindingKind::kEndlessCategory, .category = category});
    if (flaws.empty_but_named[c])
      out.push_back({.line = line, .kind = FindingKind::kEmptyNamedCategory, .category = category});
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
  friend bool operator==(const Longest&, const Longest&) = default;
};

// The longest expansion of each category from each nesting depth, ignoring the message bound; depth
// limits it even through cycles, as it does expansion. Worked out from the deepest depth up, each
// depth from the one below it; only depths 1 and 2 are kept, which the lines of the file start from.
class LongestTable {
 public:
  explicit LongestTable(const CategoryGraph& graph) : graph_(graph) {
    const std::size_t n = graph.categories();
    std::vector<Longest> deeper(n), at(n);  // past kMaxMacroDepth a macro gives nothing
    for (int depth = kMaxMacroDepth; depth >= 1; --depth) {
      for (std::size_t c = 0; c < n; ++c) at[c] = from_lines(c, deeper);
      // A depth that gives what the one below it gave is what every depth above it gives too.
      const bool settled = at == deeper;
      at.swap(deeper);
      if (depth == 2 || (settled && depth > 2)) depth_2_ = deeper;
      if (settled) break;
    }
    depth_1_ = std::move(deeper);
  }

  // For depth 0 or 1.
  Longest of_line(std::uint32_t line, int depth) const {
    return line_sum(line, depth == 0 ? depth_1_ : depth_2_);
  }

  // For depth 1 or 2.
  Longest of_category(int category, int depth) const {
    if (!graph_.has_lines(category)) return {};
    return (depth == 1 ? depth_1_ : depth_2_)[static_cast<std::size_t>(category)];
  }

 private:
  // The line's figure, with the figures one depth deeper of the categories its macros name.
  Longest line_sum(std::uint32_t line, const std::vector<Longest>& deeper) const {
    Longest sum{graph_.text_length[line], 0};
    for (int target : graph_.targets_of(line)) {
      if (!graph_.has_lines(target)) continue;
      const Longest& p = deeper[static_cast<std::size_t>(target)];
      sum.length = add(sum.length, p.length);
      sum.macros = add(sum.macros, p.macros);
    }
    return sum;
  }

  // The category's figure: its longest line, and the macro that drew it.
  Longest from_lines(std::size_t c, const std::vector<Longest>& deeper) const {
    if (graph_.lines_of(c) == 0) return {};
    Longest best;
    for (std::uint32_t l = graph_.line_begin[c]; l < graph_.line_begin[c + 1]; ++l) {
      const Longest sum = line_sum(l, deeper);
      if (sum.longer_than(best)) best = sum;
    }
    best.macros = add(best.macros, 1);
    return best;
  }

  const CategoryGraph& graph_;
  std::vector<Longest> depth_1_, depth_2_;
};

// One drawn expansion, measured: the same nesting and macro bounds as expansion, no message bound.
struct MeasuredExpansion {
  const CategoryGraph& graph;
  Random& random;
  std::uint64_t length = 0;
  int macros = 0;

  void line(std::uint32_t l, int depth) {
    length += graph.text_length[l];
    for (int target : graph.targets_of(l)) macro(target, depth + 1);
  }

  void macro(int category, int depth) {
    if (depth > kMaxMacroDepth || !graph.has_lines(category)) return;
    if (++macros > kMaxMacros) return;
    const auto c = static_cast<std::size_t>(category);
    const auto n = static_cast<int>(graph.lines_of(c));
    line(graph.line_begin[c] + static_cast<std::uint32_t>(random.next() % n), depth);
  }
};

std::uint64_t longest_sampled(const CategoryGraph& graph, std::uint32_t line, int depth) {
  SeededRandom random(1);
  std::uint64_t longest = 0;
  for (int i = 0; i < kLengthSamples; ++i) {
    MeasuredExpansion expansion{graph, random};
    expansion.line(line, depth);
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
void check_expansion_lengths(const PhraseDatabase& db, const CategoryGraph& graph,
                             const Components& components, Findings& out) {
  const LongestTable table(graph);
  for (std::size_t c = 0; c < graph.categories(); ++c) {
    const Category& category = db.categories[c];
    for (std::size_t k = 0; k < graph.lines_of(c); ++k) {
      const std::uint32_t l = graph.line_begin[c] + static_cast<std::uint32_t>(k);
      // A level template starts a message; any other line starts inside at least one macro.
      const int depth = c == 0 && k < kLevelTemplates ? 0 : 1;
      const Longest longest = table.of_line(l, depth);
      if (longest.length <= kMaxMessage) continue;
      const std::span<const int> targets = graph.targets_of(l);
      const bool a_part_is_too_long = std::any_of(targets.begin(), targets.end(), [&](int t) {
        return t != kNoCategory && components.of[static_cast<std::size_t>(t)] != components.of[c] &&
               table.of_category(t, depth + 1).length > kMaxMessage;
      });
      if (a_part_is_too_long) continue;
      const int line = phrase_line_number(category, k);
      if (longest.macros <= static_cast<std::uint64_t>(kMaxMacros)) {
        out.push_back(
            {.line = line, .kind = FindingKind::kExpansionTooLong, .number = as_int(longest.length)});
        continue;
      }
      const std::uint64_t sampled = longest_sampled(graph, l, depth);
      if (sampled > kMaxMessage)
        out.push_back({.line = line, .kind = FindingKind::kSampledTooLong, .number = as_int(sampled)});
    }
  }
}

}  // namespace

CategoryFlaws category_flaws(const CategoryGraph& graph) {
  const std::size_t n = graph.categories();
  CategoryFlaws flaws;
  flaws.hidden.assign(n, false);
  flaws.unreached = reached_from_roots(graph);
  flaws.unreached.flip();
  flaws.endless = endless_cycles(graph);
  flaws.empty_but_named.assign(n, false);
  for (int target : graph.targets)
    if (target != kNoCategory && graph.lines_of(static_cast<std::size_t>(target)) == 0)
      flaws.empty_but_named[static_cast<std::size_t>(target)] = true;
  for (std::size_t c = 0; c < n; ++c) {
    flaws.hidden[c] = graph.first_of_name[c] != static_cast<int>(c);
    // The templates' category is where expansion starts, reached or not; a hidden one is reported so.
    if (c == 0 || flaws.hidden[c]) flaws.unreached[c] = false;
  }
  return flaws;
}

Findings check_database(const PhraseDatabase& db) {
  Findings found;
  const CategoryGraph graph = build_category_graph(db);
  check_lines(db, graph, found);
  check_categories(db, graph, found);
  const Components components = strongly_connected_components(category_edges(graph));
  check_expansion_lengths(db, graph, components, found);
  check_macro_depth(db, graph, components, found);
  check_reply_categories(db, graph, found);
  if (db.past_count.first_header > 0)
    found.push_back({.line = db.past_count.first_header,
                     .kind = FindingKind::kPastCount,
                     .number = db.past_count.categories - 1});
  std::stable_sort(found.begin(), found.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return found;
}

void append_finding_text(std::string& out, const Finding& finding, const PhraseDatabase& db) {
  const std::string_view category = finding.category == kNoCategory
                                        ? std::string_view()
                                        : db.categories[static_cast<std::size_t>(finding.category)].name;
  switch (finding.kind) {
    case FindingKind::kCommentLookAlike:
      append_format(out, "line begins with a space before \";\": it is a phrase line, not a comment", {});
      break;
    case FindingKind::kUnmatchedMacro:
      if (finding.category == kNoCategory)
        append_format(out, "macro \"@%s@\" names no category", {finding.name});
      else
        append_format(out, "macro \"@%s@\" names no category; did you mean \"%s\"?",
                      {finding.name, category});
      break;
    case FindingKind::kUnclosedMacro:
      append_format(out, "\"@\" with no closing \"@\"", {});
      break;
    case FindingKind::kHiddenCategory:
      append_format(out, "category \"%s\" is never reached: the one at line %d has the same name",
                    {category, finding.number});
      break;
    case FindingKind::kUnreachedCategory:
      append_format(out, "category \"%s\" is not reached from any level template", {category});
      break;
    case FindingKind::kEndlessCategory:
      append_format(out, "category \"%s\" can only expand into itself without end", {category});
      break;
    case FindingKind::kEmptyNamedCategory:
      append_format(out, "category \"%s\" has no lines, so the macros naming it give nothing", {category});
      break;
    case FindingKind::kExpansionTooLong:
      append_format(out, "expansion can reach %d characters; a message holds %d",
                    {finding.number, static_cast<int>(kMaxMessage)});
      break;
    case FindingKind::kSampledTooLong:
      append_format(out, "expansion reached %d characters in %d samples; a message holds %d",
                    {finding.number, kLengthSamples, static_cast<int>(kMaxMessage)});
      break;
    case FindingKind::kTooDeep:
      append_format(out,
                    "macro \"@%s@\" is nested deeper than the %d levels the room expands (counting from "
                    "line %d), so it gives nothing",
                    {finding.name, kMaxMacroDepth, finding.number});
      break;
    case FindingKind::kReservedMacro:
      append_format(out,
                    "macro \"@%s@\" begins with \"?\": such names are taken by reply categories and the "
                    "alias @?@",
                    {finding.name});
      break;
    case FindingKind::kNoTriggers:
      append_format(out, "reply category \"%s\" has no trigger words, so it never answers", {category});
      break;
    case FindingKind::kTakenTrigger:
      append_format(out, "trigger \"%s\" is already taken by \"%s\" of the reply category at line %d",
                    {finding.name, taking_trigger(db, finding),
                     db.categories[static_cast<std::size_t>(finding.category)].header_line});
      break;
    case FindingKind::kUnmatchableTrigger:
      append_format(out, "trigger \"%s\" never matches: the words of a line are runs of letters and digits",
                    {finding.name});
      break;
    case FindingKind::kPastCount:
      append_format(out, "the count line says %d %s, so this header",
                    {db.count, db.count == 1 ? "category" : "categories"});
      if (finding.number > 0)
        append_format(out, ", the %d after it and their lines", {finding.number});
      else
        append_format(out, " and its lines", {});
      append_format(out, " are never loaded; set the count on line %d to %d",
                    {db.past_count.count_line, db.count + finding.number + 1});
      break;
  }
}

}  // namespace velmora
