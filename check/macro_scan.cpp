/*
 * Gathers what walk_macros passes to its two callbacks into one MacroScan.
 */
#include "check/macro_scan.h"

#include "phrases/macro_walk.h"

namespace velmora {

MacroScan scan_macros(std::string_view line) {
  MacroScan scan;
  walk_macros(
      line,
      [&scan](std::string_view text) {
        scan.text_length += text.size();
        // front() needs non-empty text; |= keeps an earlier true.
        scan.unclosed |= text.front() == '@';
      },
      [&scan](std::string_view name) { scan.macros.push_back(name); });
  return scan;
}

}  // namespace velmora
