/*
 * Checks terminal_reflows() against a table of environments, with the expected answer last in each
 * row.
 */
#include "terminal/reflow.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// A multiplexer outweighs the rest: "xterm-256color" started by xterm is false, but true inside
// one. Without xterm's own mark the same name is true, so TERM alone does not identify xterm.
TEST(Reflow, OnlyXtermAndTheLinuxConsoleAreTakenToKeepRowsAsTheyAre) {
  const struct {
    const char* term;
    bool in_multiplexer, started_by_xterm, want;
  } cases[] = {
      {"xterm-256color", false, true, false}, {"xterm", false, true, false},
      {"linux", false, false, false},         {"xterm-256color", false, false, true},
      {"tmux-256color", true, false, true},   {"screen", true, false, true},
      {"xterm-256color", true, true, true},   {"", false, false, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(terminal_reflows(c.term, c.in_multiplexer, c.started_by_xterm), c.want)
        << c.term << " " << c.in_multiplexer << " " << c.started_by_xterm;
}

}  // namespace
}  // namespace velmora
