#include "check/graph_dot.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string_view>
#include <utility>

#include "check/category_graph.h"
#include "check/findings.h"
#include "check/reply_findings.h"
#include "phrases/macro_walk.h"
#include "text/charset.h"
#include "text/cp437.h"
#include "text/decimal.h"
#include "text/quote.h"

namespace velmora {
namespace {

// A colour and the words that say what it marks, in a node's label and in the legend.
struct Mark {
  const char* colour;
  const char* words;
};
constexpr Mark kReply{"darkgreen", "reply category"};
constexpr Mark kHidden{"gray", "hidden by an earlier name"};
constexpr Mark kUnreached{"orange", "not reached"};
constexpr Mark kEndless{"red", "only expands into itself"};
constexpr Mark kEmpty{"blue", "empty"};
constexpr Mark kUnmatched{"magenta", "names no category"};
constexpr Mark kNeverAnswers{"purple", "never answers"};
constexpr Mark kCategoryMarks[] = {kNeverAnswers, kHidden, kUnreached, kEndless, kEmpty};

// A DOT string: the text as its glyphs in utf8 (Graphviz reads UTF-8 whatever the locale), with quotes
// and backslashes escaped, then more lines of the label (already in DOT's escapes).
std::string dot_string(const Charset& utf8, std::string_view cp437_text, std::string_view more_lines = {}) {
  std::string escaped;
  for (char c : cp437_text) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return '"' + utf8.glyph_text(escaped) + std::string(more_lines) + '"';
}

std::string colour_attributes(const char* colour) {
  return std::string(", color=") + colour + ", fontcolor=" + colour;
}

// The roots, the first category and the reply categories, in the first rank; the level templates in
// a rank of their own, in order, each tied to the category they belong to.
void write_roots(std::ostream& out, const CategoryGraph& graph, std::size_t templates) {
  out << "  { rank=source; c0;";
  for (std::size_t c = 1; c < graph.categories(); ++c)
    if (graph.reply[c]) out << " c" << c << ';';
  out << " }\n  { rank=same;";
  for (std::size_t level = 0; level < templates; ++level) out << " level" << level << ';';
  out << " }\n";
  for (std::size_t level = 0; level < templates; ++level) {
    out << "  level" << level << " [label=\"level " << level << "\", shape=ellipse, style=bold];\n";
    out << "  c0 -> level" << level << " [style=dashed, arrowhead=none];\n";
  }
  // Invisible edges between neighbours of one rank keep them in order.
  for (std::size_t level = 1; level < templates; ++level)
    out << "  level" << level - 1 << " -> level" << level << " [style=invis];\n";
}

void write_legend(std::ostream& out) {
  out << "  subgraph cluster_legend {\n    label=\"legend\";\n    node [fontsize=10];\n"
         "    edge [fontsize=10];\n";
  out << "    legend_level [label=\"level template\", shape=ellipse, style=bold];\n";
  int n = 0;
  auto write_mark = [&](const Mark& mark) {
    out << "    legend_mark" << n++ << " [label=\"" << mark.words << '"' << colour_attributes(mark.colour)
        << ", penwidth=2];\n";
  };
  write_mark(kReply);
  for (const Mark& mark : kCategoryMarks) write_mark(mark);
  out << "    legend_unmatched [label=\"@NAME@\\n"
      << kUnmatched.words << "\", style=dashed" << colour_attributes(kUnmatched.colour) << "];\n";
  out << "    legend_category [label=\"category\"];\n    legend_named [label=\"category\"];\n"
         "    legend_category -> legend_named [label=\"N: macros in the lines\\nof one that name the "
         "other\"];\n"
         "    legend_first [label=\"first category\"];\n"
         "    legend_first -> legend_level [style=dashed, arrowhead=none, label=\"its level templates\"];\n";
  out << "  }\n";
}

}  // namespace

void write_dot(std::ostream& out, const PhraseDatabase& db, std::string_view file) {
  const CategoryGraph graph = build_category_graph(db);
  const CategoryFlaws flaws = category_flaws(graph);
  const std::vector<bool> never_answers = never_answering(db, graph);
  const Charset utf8;
  out << "digraph phrases {\n  label=" << dot_string(utf8, outside_text_to_cp437(quote_name(file, utf8)))
      << ";\n  labelloc=t;\n  rankdir=LR;\n  node [shape=box];\n";

  const std::size_t templates =
      graph.categories() == 0 ? 0 : std::min<std::size_t>(kLevelTemplates, graph.lines_of(0));
  if (templates > 0) write_roots(out, graph, templates);

  for (std::size_t c = 0; c < graph.categories(); ++c) {
    const Mark* mark = graph.reply[c] ? &kReply : nullptr;
    std::string says = "\\n" + counted_lines(static_cast<std::int64_t>(graph.lines_of(c)));
    if (mark != nullptr) says += std::string("\\n") + mark->words;
    const bool marked[] = {never_answers[c], flaws.hidden[c], flaws.unreached[c], flaws.endless[c],
                           flaws.empty_but_named[c]};
    for (std::size_t m = 0; m < std::size(kCategoryMarks); ++m) {
      if (!marked[m]) continue;
      mark = &kCategoryMarks[m];
      says += std::string("\\n") + mark->words;
    }
    out << "  c" << c << " [label=" << dot_string(utf8, db.categories[c].name, says);
    if (mark != nullptr) out << colour_attributes(mark->colour) << ", penwidth=2";
    out << "];\n";
  }

  // Edges counted per pair: from a template (its level) or a category, to a category or a name that
  // names none.
  std::map<std::pair<std::string, std::string>, int> edges;
  std::map<std::string_view, std::size_t> unmatched;  // name -> its node number, in the order met
  for (std::size_t c = 0; c < graph.categories(); ++c) {
    for (std::size_t k = 0; k < graph.lines_of(c); ++k) {
      const std::uint32_t l = graph.line_begin[c] + static_cast<std::uint32_t>(k);
      const std::string from =
          c == 0 && k < templates ? "level" + std::to_string(k) : "c" + std::to_string(c);
      const std::span<const int> targets = graph.targets_of(l);
      std::size_t macro = 0;
      walk_macros(
          db.categories[c].lines[k], [](std::string_view) {},
          [&](std::string_view name) {
            if (!draws_from_category(name)) return;
            const int target = targets[macro++];
            std::string to;
            if (target != kNoCategory) {
              to = "c" + std::to_string(target);
            } else {
              const auto [at, added] = unmatched.try_emplace(name, unmatched.size());
              if (added)
                out << "  u" << at->second << " [label="
                    << dot_string(utf8, "@" + std::string(name) + "@", std::string("\\n") + kUnmatched.words)
                    << ", style=dashed" << colour_attributes(kUnmatched.colour) << "];\n";
              to = "u" + std::to_string(at->second);
            }
            ++edges[{from, to}];
          });
    }
  }
  for (const auto& [ends, count] : edges) {
    out << "  " << ends.first << " -> " << ends.second << " [label=\"" << count << "\"];\n";
  }
  write_legend(out);
  out << "}\n";
}

}  // namespace velmora
