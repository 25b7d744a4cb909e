#include "terminal/reflow.h"

namespace velmora {

bool terminal_reflows(std::string_view term, bool in_multiplexer, bool started_by_xterm) {
  if (in_multiplexer) return true;  // an xterm's variables live on inside a multiplexer started in it
  return !started_by_xterm && term != "linux";
}

}  // namespace velmora
