/*
 * Builds a table for all 256 bytes up front, so that drawing a cell needs only a look-up by its
 * byte.
 */
#include "terminal/glyphs.h"

#include "text/cp437.h"

namespace velmora {

GlyphTable make_glyph_table(bool utf8) {
  GlyphTable table;
  for (int b = 0; b < 256; ++b) {
    const char32_t c = cp437_to_unicode(static_cast<std::uint8_t>(b));
    // Below 0x80 the UTF-8 form is the same single ASCII byte; byte 132 (U+00E4) becomes "?"
    // without UTF-8.
    if (utf8 || c < 0x80) {
      append_utf8(table[b], c);
    } else {
      table[b].push_back('?');
    }
  }
  return table;
}

GlyphTable glyph_table_of(const Charset& charset) {
  GlyphTable table;
  for (int b = 0; b < 256; ++b) table[b] = charset.glyph(static_cast<std::uint8_t>(b));
  return table;
}

}  // namespace velmora
