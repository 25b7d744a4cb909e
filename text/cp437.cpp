#include "text/cp437.h"

#include <array>
#include <optional>

namespace velmora {
namespace {

// Glyphs of the bytes 0-31 and 127-255; 32-126 are ASCII.
constexpr char32_t kLow[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                               0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                               0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                               0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kHigh[129] = {
    0x2302,                                                                          // 127
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB,  // 128
    0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4,  // 138
    0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5,  // 148
    0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 158
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592,  // 168
    0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,  // 178
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,  // 188
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 198
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518,  // 208
    0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,  // 218
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,  // 228
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 238
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};                 // 248

// Bytes the console acts on instead of drawing them (bell, backspace, line feed, carriage return). Their
// glyphs in outside text are drawn characters, so they must not become these bytes: a "◙" in a UTF-8
// data file would split its line, a "♪" would send the cursor back to column 1.
constexpr bool acts_on_screen(int byte) {
  return byte == 7 || byte == 8 || byte == 10 || byte == 13;
}

constexpr char32_t glyph_of(std::uint8_t byte) {
  if (byte < 32) return kLow[byte];
  if (byte < 127) return byte;
  return kHigh[byte - 127];
}

// Every glyph lies below U+2670: one byte per character there, 0 for none (byte 0 is drawn as a blank,
// whose character is the space's). Built when the program is compiled, so a lookup is a plain load.
constexpr char32_t kInverseEnd = 0x2670;
constexpr std::array<std::uint8_t, kInverseEnd> kInverse = [] {
  std::array<std::uint8_t, kInverseEnd> table{};
  for (int b = 1; b < 256; ++b)
    if ((b < 32 || b >= 127) && !acts_on_screen(b)) table[glyph_of(static_cast<std::uint8_t>(b))] = b;
  return table;
}();

// unicode_to_cp437 as the conversion loop calls it: the library is built position-independent, where a
// call to an exported function is not inlined.
inline int byte_of_glyph(char32_t c) {
  if (c >= 32 && c < 127) return static_cast<int>(c);
  const int b = c < kInverseEnd ? kInverse[c] : 0;
  return b == 0 ? -1 : b;
}

// What decode_utf8 gives where no valid character begins: above every character.
constexpr char32_t kNotUtf8 = 0x110000;

bool is_continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Decodes one UTF-8 character at text[i] and advances i past it; kNotUtf8 (and i unchanged) when none
// begins there. Overlong forms, surrogates and values beyond U+10FFFF are invalid.
char32_t decode_utf8(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // Two bytes hold the accented Latin letters (ä, ö, å), the most common of the rest: checked directly.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (i + 1 >= text.size() || !is_continuation(text[i + 1])) return kNotUtf8;
    const char32_t c = (char32_t{b0} & 0x1F) << 6 | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
    i += 2;
    return c;
  }
  const int length = utf8_length(b0);
  if (length == 0 || text.size() - i < static_cast<std::size_t>(length)) return kNotUtf8;
  char32_t c = b0 & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if (!is_continuation(text[i + k])) return kNotUtf8;
    c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
      (c >= 0xD800 && c <= 0xDFFF))
    return kNotUtf8;
  i += length;
  return c;
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t byte) {
  return glyph_of(byte);
}

int unicode_to_cp437(char32_t c) {
  return byte_of_glyph(c);
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

int utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::optional<char32_t> utf8_char(std::string_view bytes) {
  std::size_t i = 0;
  if (bytes.empty()) return std::nullopt;
  const char32_t c = decode_utf8(bytes, i);
  if (c == kNotUtf8 || i != bytes.size()) return std::nullopt;
  return c;
}

std::optional<std::uint8_t> utf8_char_to_cp437(std::string_view bytes) {
  const std::optional<char32_t> c = utf8_char(bytes);
  if (!c) return std::nullopt;
  const int b = unicode_to_cp437(*c);
  if (b < 0) return std::nullopt;
  return static_cast<std::uint8_t>(b);
}

std::string cp437_glyph_utf8(std::uint8_t byte) {
  std::string out;
  append_utf8(out, cp437_to_unicode(byte));
  return out;
}

OutsideText classify_outside_text(std::string_view text) {
  bool non_ascii = false;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = decode_utf8(text, i);
    if (c == kNotUtf8) return OutsideText::kCp437;
    non_ascii |= c >= 0x80;
  }
  return non_ascii ? OutsideText::kUtf8 : OutsideText::kAscii;
}

std::optional<std::size_t> utf8_to_cp437(std::string_view text, char* out) {
  std::size_t size = 0;  // each character becomes one byte: what is written never overtakes what is read
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = decode_utf8(text, i);
    if (c == kNotUtf8) return std::nullopt;
    if (c < 0x80) {
      out[size++] = static_cast<char>(c);
    } else {
      const int b = byte_of_glyph(c);
      out[size++] = b < 0 ? '?' : static_cast<char>(b);
    }
  }
  return size;
}

std::size_t outside_text_to_cp437_in_place(char* text, std::size_t size) {
  const std::string_view in(text, size);
  if (classify_outside_text(in) != OutsideText::kUtf8) return size;
  return utf8_to_cp437(in, text).value_or(size);
}

std::string outside_text_to_cp437(std::string_view text) {
  std::string out(text.size(), '\0');
  const std::optional<std::size_t> size = utf8_to_cp437(text, out.data());
  if (!size) return std::string(text);
  out.resize(*size);
  return out;
}

}  // namespace velmora
