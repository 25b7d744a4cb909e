#include "check/macro_scan.h"

namespace velmora {

MacroScan scan_macros(std::string_view line) {
  MacroScan scan;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t open = line.find('@', i);
    if (open == std::string_view::npos) break;
    const std::size_t close = line.find('@', open + 1);
    if (close == std::string_view::npos) {
      scan.unclosed = true;
      break;
    }
    scan.text_length += open - i;
    scan.macros.push_back(line.substr(open + 1, close - open - 1));
    i = close + 1;
  }
  if (i < line.size()) scan.text_length += line.size() - i;
  return scan;
}

}  // namespace velmora
