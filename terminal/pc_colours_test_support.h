// The PC text attribute as the terminal's ANSI colours, written out by hand for the tests, so that
// a colour swapped in the program's own table shows as a failure.
#pragma once

#include <cstdint>

#include "terminal/terminal_colours.h"

namespace velmora::test {

struct PcColour {
  const char* name;
  std::uint8_t fg, bright_fg, bg;  // SGR parameters
};

// Attribute colours 0..7, in PC order.
inline constexpr PcColour kPcColours[8] = {
    {"black", 30, 90, 40}, {"blue", 34, 94, 44},    {"green", 32, 92, 42}, {"cyan", 36, 96, 46},
    {"red", 31, 91, 41},   {"magenta", 35, 95, 45}, {"brown", 33, 93, 43}, {"grey", 37, 97, 47},
};

// Bits 0-2 of an attribute are the colour, bit 3 makes it bright, bits 4-6 are the background and
// bit 7 blinks. Grey on black, blinking or not, is the terminal's own colours; without colour
// every attribute is.
inline Pen expected_pen(int attr, bool colour) {
  Pen pen;
  if (!colour) return pen;
  pen.blink = (attr & 0x80) != 0;
  if ((attr & 0x7F) == 7) return pen;
  const PcColour& fg = kPcColours[attr & 0x07];
  pen.fg = (attr & 0x08) ? fg.bright_fg : fg.fg;
  pen.bg = kPcColours[(attr >> 4) & 0x07].bg;
  return pen;
}

}  // namespace velmora::test
