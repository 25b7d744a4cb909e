#include "check/graph_dot.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string_view>
#include <utility>

#include "check/category_graph.h"
#include "check/findings.h"
#include "phrases/expand.h"
#include "phrases/macro_walk.h"
#include "text/cp437.h"
#include "text/decimal.h"

namespace velmora {
namespace {

// What the colours say.
constexpr const char* kUnreachedColour = "orange";
constexpr const char* kHiddenColour = "gray";
constexpr const char* kEndlessColour = "red";
constexpr const char* kEmptyColour = "blue";
constexpr const char* kUnmatchedColour = "magenta";

// A DOT string: the text as UTF-8 glyphs whatever the locale (Graphviz reads UTF-8), with quotes
// and backslashes escaped, then more lines of the label (already in DOT's escapes).
std::string dot_string(std::string_view cp437_text, std::string_view more_lines = {}) {
  std::string out = "\"";
  for (char c : cp437_text) {
    if (c == '"' || c == '\\') out += '\\';
    out += cp437_glyph_utf8(static_cast<std::uint8_t>(c));
  }
  out += more_lines;
  return out + "\"";
}

}  // namespace

void write_dot(std::ostream& out, const PhraseDatabase& db) {
  const CategoryGraph graph = build_category_graph(db);
  const CategoryFlaws flaws = category_flaws(graph);
  out << "digraph phrases {\n  rankdir=LR;\n  node [shape=box];\n";

  const std::size_t templates =
      graph.categories() == 0 ? 0 : std::min<std::size_t>(kLevelTemplates, graph.lines_of(0));
  out << "  { rank=source;";
  for (std::size_t level = 0; level < templates; ++level) out << " level" << level << ';';
  out << " }\n";
  for (std::size_t level = 0; level < templates; ++level)
    out << "  level" << level << " [label=\"level " << level << "\", shape=ellipse, style=bold];\n";

  for (std::size_t c = 0; c < graph.categories(); ++c) {
    std::string colour, says = "\\n" + counted_lines(static_cast<std::int64_t>(graph.lines_of(c)));
    if (flaws.hidden[c]) colour = kHiddenColour, says += "\\nhidden by an earlier name";
    if (flaws.unreached[c]) colour = kUnreachedColour, says += "\\nnot reached";
    if (flaws.endless[c]) colour = kEndlessColour, says += "\\nonly expands into itself";
    if (flaws.empty_but_named[c]) colour = kEmptyColour, says += "\\nempty";
    out << "  c" << c << " [label=" << dot_string(db.categories[c].name, says);
    if (!colour.empty()) out << ", color=" << colour << ", fontcolor=" << colour << ", penwidth=2";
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
            if (name == kAliasMacro) return;
            const int target = targets[macro++];
            std::string to;
            if (target != kNoCategory) {
              to = "c" + std::to_string(target);
            } else {
              const auto [at, added] = unmatched.try_emplace(name, unmatched.size());
              if (added)
                out << "  u" << at->second
                    << " [label=" << dot_string("@" + std::string(name) + "@", "\\nnames no category")
                    << ", style=dashed, color=" << kUnmatchedColour << ", fontcolor=" << kUnmatchedColour
                    << "];\n";
              to = "u" + std::to_string(at->second);
            }
            ++edges[{from, to}];
          });
    }
  }
  for (const auto& [ends, count] : edges) {
    out << "  " << ends.first << " -> " << ends.second << " [label=\"" << count << "\"];\n";
  }
  out << "}\n";
}

}  // namespace velmora
