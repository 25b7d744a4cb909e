// How a byte of the screen is shown on a terminal: its code page 437 glyph in the terminal's
// character set.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "text/charset.h"

namespace velmora {

// The bytes sent for each screen byte. No entry is a control code: 0 is a blank and 1..31 and 127
// are their pictures.
using GlyphTable = std::array<std::string, 256>;
// As UTF-8, or without it every non-ASCII glyph as "?".
GlyphTable make_glyph_table(bool utf8);
// In the charset's codeset, with its stand-ins.
GlyphTable glyph_table_of(const Charset& charset);

}  // namespace velmora
