/*
 * Runs the checks into one shared list of findings, building the category graph once for the two
 * that read it.
 */
#include "check/check_database.h"

#include <algorithm>

#include "check/category_checks.h"
#include "check/category_graph.h"
#include "check/expansion_bound.h"
#include "check/line_checks.h"

namespace velmora {

Diagnostics check_database(const PhraseDatabase& db) {
  Diagnostics found;
  const CategoryGraph graph = build_category_graph(db);
  check_lines(db, found);
  check_categories(db, graph, found);
  check_expansion_lengths(db, graph, found);
  // Stable, so findings on one line keep the order of the checks above.
  std::stable_sort(found.begin(), found.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  return found;
}

}  // namespace velmora
