#include "text/cp437.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Decodes one UTF-8 character at text[i]; advances i. Overlong forms, surrogates and values
// beyond U+10FFFF are invalid.
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  const int length = utf8_length(b0);
  if (length == 0 || i + length > text.size()) return std::nullopt;
  if (length == 1) {
    ++i;
    return b0;
  }
  char32_t c = b0 & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
      (c >= 0xD800 && c <= 0xDFFF))
    return std::nullopt;
  i += length;
  return c;
}

// How many bytes of a word read from memory come before its first one of 128 or more; `high` is the
// word's bit 7 of every byte, not all clear.
std::size_t ascii_bytes_before(std::uint64_t high) {
  if constexpr (std::endian::native == std::endian::little)
    return static_cast<std::size_t>(std::countr_zero(high) / 8);
  return static_cast<std::size_t>(std::countl_zero(high) / 8);
}

// The offset of the first byte of 128 or more at or after i, or the size: eight bytes at a time, since
// outside text is mostly ASCII.
std::size_t skip_ascii(std::string_view text, std::size_t i) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    if (const std::uint64_t high = word & kHighBits) return i + ascii_bytes_before(high);
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  return i;
}

// Whether lead and next are one two-byte character, the kind European text is full of.
bool is_two_byte_character(unsigned char lead, unsigned char next) {
  return lead >= 0xC2 && lead < 0xE0 && (next & 0xC0) == 0x80;
}
// Its value, an index into two_byte_table().
std::size_t two_byte_value(unsigned char lead, unsigned char next) {
  return static_cast<std::size_t>((lead & 0x1F) << 6 | (next & 0x3F));
}

// UTF-8 is converted a chunk of bytes at a time.
constexpr std::size_t kChunk = 16;

// Bit k set where byte k of the chunk is 128 or more.
unsigned high_bytes(const char* chunk) {
#ifdef __SSE2__
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk))));
#else
  unsigned bits = 0;
  for (std::size_t k = 0; k < kChunk; ++k)
    bits |= static_cast<unsigned>(static_cast<unsigned char>(chunk[k]) >> 7) << k;
  return bits;
#endif
}

// Far behind, a window of bytes at a time, its ASCII runs moved kStep bytes at a time.
constexpr std::size_t kWindow = 64;
constexpr std::size_t kStep = 32;

// Bit k set where byte k of the kWindow bytes at window is 128 or more.
std::uint64_t high_bytes_of_window(const char* window) {
  std::uint64_t bits = 0;
  for (std::size_t k = 0; k < kWindow; k += kChunk) bits |= std::uint64_t{high_bytes(window + k)} << k;
  return bits;
}

// Moves the n bytes at from to to, at least kStep bytes before from, in steps of kStep bytes: up to
// kStep - 1 bytes after those n are read, and written over with what follows them.
void move_ascii(char* to, const char* from, std::size_t n) {
  std::memcpy(to, from, kStep);
  for (std::size_t k = kStep; k < n; k += kStep) std::memcpy(to + k, from + k, kStep);
}

// Bytes the console acts on instead of drawing them (bell, backspace, line feed, carriage return). Their
// glyphs in outside text are drawn characters, so they must not become these bytes: a "◙" in a UTF-8
// data file would split its line, a "♪" would send the cursor back to column 1.
bool acts_on_screen(int byte) {
  return byte == 7 || byte == 8 || byte == 10 || byte == 13;
}

// The byte of each two-byte character, by its value.
const std::array<char, 0x800>& two_byte_table() {
  static const std::array<char, 0x800> table = [] {
    std::array<char, 0x800> bytes{};
    for (char32_t c = 0; c < bytes.size(); ++c) {
      const int b = unicode_to_cp437(c);
      bytes[c] = b < 0 ? '?' : static_cast<char>(b);
    }
    return bytes;
  }();
  return table;
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t byte) {
  if (byte < 32) return kLow[byte];
  if (byte < 127) return byte;
  return kHigh[byte - 127];
}

int unicode_to_cp437(char32_t c) {
  if (c >= 32 && c < 127) return static_cast<int>(c);
  // Every glyph lies below U+2670: one byte per character there, 0 for none (byte 0 is drawn as a
  // blank, whose character is the space's).
  constexpr char32_t kTableEnd = 0x2670;
  static const std::array<std::uint8_t, kTableEnd> inverse = [] {
    std::array<std::uint8_t, kTableEnd> table{};
    for (int b = 1; b < 256; ++b)
      if ((b < 32 || b >= 127) && !acts_on_screen(b))
        table[cp437_to_unicode(static_cast<std::uint8_t>(b))] = static_cast<std::uint8_t>(b);
    return table;
  }();
  const int b = c < kTableEnd ? inverse[c] : 0;
  return b == 0 ? -1 : b;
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
  const std::optional<char32_t> c = decode_utf8(bytes, i);
  if (!c || i != bytes.size()) return std::nullopt;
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
  // Eight bytes at a time while they hold ASCII and two-byte characters only, tested all at once: a
  // byte of 128 or more has bit 7 set, a lead byte (110xxxxx) bit 6 too, a continuation (10xxxxxx)
  // not, and each lead must be followed by a continuation and nothing else by one. A lead of a longer
  // character, or anything wrong, sends the word the long way, one character at a time.
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7FULL;
  constexpr std::uint64_t kLeadValueBits = 0x1E1E1E1E1E1E1E1EULL;  // all clear: C0 or C1, overlong
  bool non_ascii = false;
  std::uint64_t carry = 0;  // 0x80: the word must start with a continuation
  std::size_t i = 0;
  const auto one_at_a_time = [&](std::size_t stop) {
    for (std::size_t at = carry != 0 ? i - 1 : i; at < stop;) {
      if (static_cast<unsigned char>(text[at]) < 0x80) {
        ++at;
      } else if (decode_utf8(text, at)) {
        non_ascii = true;
      } else {
        return false;
      }
      i = at;
    }
    i = std::max(i, stop);
    carry = 0;
    return true;
  };
  for (; std::endian::native == std::endian::little && i + 8 <= text.size();) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    const std::uint64_t high = word & kHigh;
    const std::uint64_t bit6 = (word << 1) & kHigh;
    const std::uint64_t bit5 = (word << 2) & kHigh;
    const std::uint64_t lead = high & bit6 & ~bit5;
    const std::uint64_t continuation = high & ~bit6;
    const std::uint64_t lead_value = ((word & kLeadValueBits) + kLow) & kHigh;
    if ((high & bit6 & bit5) == 0 && ((lead << 8) | carry) == continuation && (lead & ~lead_value) == 0) {
      non_ascii = non_ascii || high != 0;
      carry = lead >> 56;
      i += 8;
    } else if (!one_at_a_time(i + 8)) {
      return OutsideText::kCp437;
    }
  }
  if (!one_at_a_time(text.size())) return OutsideText::kCp437;
  return non_ascii ? OutsideText::kUtf8 : OutsideText::kAscii;
}

Utf8InPlace utf8_to_cp437_in_place(char* text, std::size_t size) {
  const std::array<char, 0x800>& two_byte = two_byte_table();
  const std::string_view in(text, size);
  std::size_t i = skip_ascii(in, 0);
  std::size_t out = i;  // each character becomes one byte: what is written never overtakes what is read
  // The character at i, converted and stored at out; false when the text is not UTF-8 from there.
  const auto convert_character = [&] {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (i + 1 < size && is_two_byte_character(lead, static_cast<unsigned char>(text[i + 1]))) {
      text[out++] = two_byte[two_byte_value(lead, static_cast<unsigned char>(text[i + 1]))];
      i += 2;
      return true;
    }
    const std::optional<char32_t> c = decode_utf8(in, i);
    if (!c) return false;
    const int b = unicode_to_cp437(*c);
    text[out++] = b < 0 ? '?' : static_cast<char>(b);
    return true;
  };
  // Far enough behind, a window's characters are found through its bits alone and each ASCII run moves
  // in steps of kStep bytes: no byte still to be read lies under a store.
  const auto convert_window_far_behind = [&] {
    std::size_t at = 0;  // the window's bytes before here are converted
    for (std::uint64_t high = high_bytes_of_window(text + i); high != 0;) {
      const auto p = static_cast<std::size_t>(std::countr_zero(high));
      move_ascii(text + out, text + i + at, p - at);
      out += p - at;
      const auto lead = static_cast<unsigned char>(text[i + p]);
      const auto next = static_cast<unsigned char>(text[i + p + 1]);
      // A character cut by the window's end, or not of two bytes, is taken on its own.
      if (p + 1 == kWindow || !is_two_byte_character(lead, next)) {
        i += p;
        return convert_character();
      }
      text[out++] = two_byte[two_byte_value(lead, next)];
      at = p + 2;
      high &= high - 1;  // the lead
      high &= high - 1;  // and its continuation byte
    }
    move_ascii(text + out, text + i + at, kWindow - at);
    out += kWindow - at;
    i += kWindow;
    return true;
  };
  // Close behind, a chunk's ASCII bytes up to its first character move, then the character.
  const auto convert_chunk_close_behind = [&] {
    char chunk[kChunk];
    std::memcpy(chunk, text + i, kChunk);
    const unsigned high = high_bytes(chunk);
    const std::size_t ascii = high == 0 ? kChunk : static_cast<std::size_t>(std::countr_zero(high));
    if (out < i) std::memcpy(text + out, chunk, ascii);
    i += ascii;
    out += ascii;
    return high == 0 || convert_character();
  };
  while (i + kChunk <= size) {
    const bool far_behind = out + kStep <= i && i + kWindow + kStep <= size;
    if (!(far_behind ? convert_window_far_behind() : convert_chunk_close_behind()))
      return {false, 0, out < i};
  }
  while (i < size) {
    if (static_cast<unsigned char>(text[i]) < 0x80)
      text[out++] = text[i++];
    else if (!convert_character())
      return {false, 0, out < i};
  }
  return {true, out, false};
}

std::size_t outside_text_to_cp437_in_place(char* text, std::size_t size) {
  if (classify_outside_text(std::string_view(text, size)) != OutsideText::kUtf8) return size;
  return utf8_to_cp437_in_place(text, size).size;
}

std::string outside_text_to_cp437(std::string_view text) {
  std::string out(text);
  out.resize(outside_text_to_cp437_in_place(out.data(), out.size()));
  return out;
}

}  // namespace velmora
