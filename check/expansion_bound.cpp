/*
 * Measures how long each phrase line can grow when its macros are expanded, and reports those that
 * can outgrow a message. A memoized table first gives the longest length under the nesting limit
 * alone, with the macros it needs. If that many macros are allowed, the figure is reported as it
 * stands; otherwise random expansions that also obey the macro limit are measured instead.
 * Components of the category graph decide which line is blamed when one long category feeds
 * others.
 */
#include "check/expansion_bound.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "check/components.h"
#include "phrases/expand.h"
#include "text/random.h"
#include "text/text_format.h"

namespace velmora {
namespace {

// Far beyond any real expansion, so sums of fan-outs can neither overflow nor look small.
constexpr std::uint64_t kSaturated = std::uint64_t{1} << 60;

// Operands no greater than the cap sum to at most 2^61, so the addition cannot wrap before the cap
// applies.
std::uint64_t add(std::uint64_t a, std::uint64_t b) {
  return std::min(kSaturated, a + b);
}

// The longest expansion, and the fewest matched macros an expansion that long needs.
struct Longest {
  std::uint64_t length = 0;
  std::uint64_t macros = 0;
  // On equal length the one with fewer macros wins, since it is the likelier to fit within
  // kMaxMacros.
  bool longer_than(const Longest& other) const {
    return length != other.length ? length > other.length : macros < other.macros;
  }
};

// Longest expansions of categories reached at each nesting depth, ignoring the message bound; depth
// limits them even through cycles, as it does expansion.
class LongestTable {
 public:
  explicit LongestTable(const CategoryGraph& graph) : graph_(graph), memo_(graph.lines.size()) {}

  // A line with 10 characters of text and two macros naming a category whose longest line is 300
  // plain characters gives length 610 and macros 2.
  Longest of_line(const LineShape& shape, int depth) {
    Longest sum{shape.text_length, 0};
    for (int target : shape.targets) {
      const Longest part = of_category(target, depth + 1);
      sum.length = add(sum.length, part.length);
      sum.macros = add(sum.macros, part.macros);
    }
    return sum;
  }

  // Each nested call goes one depth further, so recursion ends even in a cycle and never meets the
  // entry it is still filling. Macros that are too deep, unmatched or lead to an empty category
  // add neither length nor count.
  Longest of_category(int category, int depth) {
    if (depth > kMaxMacroDepth || category == kNoCategory) return {};
    const auto c = static_cast<std::size_t>(category);
    if (graph_.lines[c].empty()) return {};
    // The reference survives the recursion below because memo_ gets its full size in the
    // constructor.
    std::optional<Longest>& known = memo_[c][static_cast<std::size_t>(depth)];
    if (!known) {
      Longest best;
      for (const LineShape& shape : graph_.lines[c]) {
        const Longest candidate = of_line(shape, depth);
        if (candidate.longer_than(best)) best = candidate;
      }
      // Counts the macro that named this category, on top of those inside the chosen line.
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

  // Past kMaxMacros a macro adds nothing, but the text of the lines around it is still measured.
  void macro(int category, int depth) {
    if (depth > kMaxMacroDepth || category == kNoCategory) return;
    const auto& lines = graph.lines[static_cast<std::size_t>(category)];
    if (lines.empty() || ++macros > kMaxMacros) return;
    const auto n = static_cast<int>(lines.size());
    line(lines[static_cast<std::size_t>(random.next() % n)], depth);
  }
};

// Seeded anew for each line, so a result does not depend on which lines were sampled before it.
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

}  // namespace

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
      // The table ignores the macro limit, which can only shorten an expansion, so a line that
      // fits here needs no further check.
      if (longest.length <= kMaxMessage) continue;
      // Leaves the report to the category that is too long by itself. Targets in the line's own
      // component are not excused: two categories naming each other could otherwise each pass the
      // blame, and neither would be reported.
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
      // The computed length needs more macros than are allowed, so only a length actually drawn is
      // reported.
      const std::uint64_t sampled = longest_sampled(graph, shape, depth);
      if (sampled > kMaxMessage)
        out.push_back({line, format_text("expansion reached %d characters in %d samples; a message holds %d",
                                         {as_int(sampled), kLengthSamples, static_cast<int>(kMaxMessage)})});
    }
  }
}

}  // namespace velmora
