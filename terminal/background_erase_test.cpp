/*
 * Checks that a terminal type is accepted only when the whole name matches a listed one.
 */
#include "terminal/background_erase.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Matching is exact: upper case, an added suffix or an empty name gives false, as does xterm-color
// despite its listed prefix.
TEST(BackgroundErase, OnlyTerminalTypesKnownToHaveIt) {
  const struct {
    const char* term;
    bool want;
  } cases[] = {
      {"xterm", true},          {"xterm-256color", true},
      {"linux", true},          {"rxvt-unicode-256color", true},
      {"screen", false},        {"screen-256color", false},
      {"tmux-256color", false}, {"xterm-color", false},
      {"vt100", false},         {"", false},
      {"XTERM", false},         {"xterm-256color-x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(has_background_colour_erase(c.term), c.want) << c.term;
}

}  // namespace
}  // namespace velmora
