// Screen attributes as the terminal's colours (ANSI SGR), and the shortest change between two.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// The terminal's graphic state as this program uses it. 0 means the terminal's own colour.
struct Pen {
  std::uint8_t fg = 0;  // 0, or SGR 30..37 / 90..97
  std::uint8_t bg = 0;  // 0, or SGR 40..47
  bool blink = false;
  bool operator==(const Pen&) const = default;
};

// Colours 0..6 of an attribute with 7 (grey on black) mean the terminal's own colours; any other
// pair is ANSI colour; bit 7 blinks. Without colour every attribute is the terminal's own.
Pen pen_of_attr(int attr, bool colour);

// The SGR sequence that turns `from` (unknown when empty) into `to`; empty when nothing changes.
std::string pen_change(const std::optional<Pen>& from, const Pen& to);

}  // namespace velmora
