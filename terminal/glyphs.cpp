#include "terminal/glyphs.h"

#include <cctype>
#include <string_view>

#include "text/cp437.h"

namespace velmora {

bool locale_is_utf8(const char* lc_all, const char* lc_ctype, const char* lang) {
  const char* name = nullptr;
  for (const char* candidate : {lc_all, lc_ctype, lang}) {
    if (candidate != nullptr && *candidate != '\0') {
      name = candidate;
      break;
    }
  }
  if (name == nullptr) return false;
  // The codeset follows the '.', as in fi_FI.UTF-8 or C.utf8, before any '@' modifier.
  std::string_view codeset(name);
  const std::size_t dot = codeset.find('.');
  if (dot == std::string_view::npos) return false;
  codeset.remove_prefix(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  std::string folded;
  for (char c : codeset)
    if (c != '-') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded == "utf8";
}

GlyphTable make_glyph_table(bool utf8) {
  GlyphTable table;
  for (int b = 0; b < 256; ++b) {
    const char32_t c = cp437_to_unicode(static_cast<std::uint8_t>(b));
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
