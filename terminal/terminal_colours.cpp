#include "terminal/terminal_colours.h"

namespace velmora {
namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to ANSI order.
constexpr std::uint8_t kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void add_parameter(std::string& params, int value) {
  if (!params.empty()) params += ';';
  params += std::to_string(value);
}

std::string sequence(const std::string& params) {
  return "\x1b[" + params + "m";
}

}  // namespace

Pen pen_of_attr(int attr, bool colour) {
  Pen pen;
  if (!colour) return pen;
  pen.blink = (attr & 0x80) != 0;
  if ((attr & 0x7F) == 7) return pen;
  const int fg = attr & 0x07;
  pen.fg = static_cast<std::uint8_t>(((attr & 0x08) ? 90 : 30) + kAnsiOfPc[fg]);
  pen.bg = static_cast<std::uint8_t>(40 + kAnsiOfPc[(attr >> 4) & 0x07]);
  return pen;
}

std::string pen_change(const std::optional<Pen>& from, const Pen& to) {
  // A reset followed by what `to` needs is always right; a list of the changed parts is often shorter.
  std::string full;
  if (to.fg) add_parameter(full, to.fg);
  if (to.bg) add_parameter(full, to.bg);
  if (to.blink) add_parameter(full, 5);
  std::string reset = full.empty() ? sequence("") : sequence("0;" + full);
  if (!from) return reset;
  if (*from == to) return {};
  std::string delta;
  if (from->fg != to.fg) add_parameter(delta, to.fg ? to.fg : 39);
  if (from->bg != to.bg) add_parameter(delta, to.bg ? to.bg : 49);
  if (from->blink != to.blink) add_parameter(delta, to.blink ? 5 : 25);
  std::string changed = sequence(delta);
  return changed.size() < reset.size() ? changed : reset;
}

}  // namespace velmora
