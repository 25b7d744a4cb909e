/*
 * Goes through the phrase lines in database order and appends findings to the caller's list. For
 * one line, a comment look-alike comes first, then macros naming no category in the order met,
 * then an unclosed "@".
 */
#include "check/line_checks.h"

#include <algorithm>
#include <string_view>

#include "check/category_graph.h"
#include "check/macro_scan.h"
#include "check/name_match.h"
#include "text/text_format.h"

namespace velmora {
namespace {

// Spaces or tabs and then ";": reads as a comment to the eye, but only a ";" in the first column is one.
bool looks_like_comment(std::string_view line) {
  // For " ;x" first is 1, so it matches; ";x" gives 0. An empty or blank line gives npos, which
  // must be ruled out before line[first] is read.
  const std::size_t first = line.find_first_not_of(" \t");
  return first != 0 && first != std::string_view::npos && line[first] == ';';
}

// The reported list lives for one line: "@X@ @X@" gives one finding, but the next line using X
// gives another.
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
  // A flag, not a count, so a line adds this at most once.
  if (scan.unclosed) out.push_back({line_number, "\"@\" with no closing \"@\""});
}

}  // namespace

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

}  // namespace velmora
