/*
 * Copies the bytes unchanged, or looks each up as an unsigned value, 0-255, and joins the glyphs.
 */
#include "check/output_text.h"

#include "text/cp437.h"

namespace velmora {

std::string output_text(std::string_view cp437, bool utf8) {
  if (!utf8) return std::string(cp437);
  std::string out;
  for (char c : cp437) out += cp437_glyph_utf8(static_cast<std::uint8_t>(c));
  return out;
}

}  // namespace velmora
