/*
 * Converts text between code page 437, UTF-8 and the codeset of the user's locale. The constructor
 * does the costly work once: it fills one table from 437 bytes to output bytes, one from typed
 * bytes to 437 codes, and one with the UTF-8 form of the codeset's bytes from 0x80 up. The const
 * conversion methods then work from these tables and never call iconv. With a UTF-8 codeset iconv
 * isn't needed at all: the last table stays empty, and the methods that would use it for whole
 * texts return early or hand over to the UTF-8 helpers.
 */
#include "text/charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>

#include "text/ascii_case.h"
#include "text/cp437.h"

namespace velmora {
namespace {

// A one-column ASCII stand-in for each code page 437 glyph, for codesets that lack the glyph;
// '?' where nothing fits. Bytes 32-126 are themselves.
constexpr char kStandIns[257] =
    " oo*****#o#????*><|!PS-|^v><L-^v"  // 0-31: smileys, suits, arrows
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"  // 128-159: accented letters, currency
    "aiounNao?--?"
    "?!<>"                                         // 160-175
    "###|++++++|+++++++++-++++++++-+++++++++++++"  // 176-218: shades, box drawing
    "#####"                                        // 219-223: blocks
    "asGpSsutFOOd8fen=+><?"
    "?/~o..vn2# ";  // 224-255: Greek, mathematics, no-break space
static_assert(sizeof kStandIns == 257);

bool is_utf8_name(std::string_view name) {
  std::string bare;
  for (char c : name)
    if (c != '-' && c != '_') bare += c;
  return equals_ignoring_ascii_case(bare, "utf8");
}

// One iconv conversion descriptor, closed when it goes.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    // iconv_open reports failure as -1 cast to iconv_t, not as null, and such a value must not be
    // closed.
    if (ok()) iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole of `in` converted, or nothing when any of it has no form in the target codeset.
  std::optional<std::string> convert(std::string_view in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state for every piece
    // iconv takes a pointer to non-const input, hence the copy.
    std::string source(in);
    // Room for one character, which is what the constructor passes each time. Longer output makes
    // iconv fail, so the result is nothing rather than a cut string.
    char buffer[16];
    char* in_at = source.data();
    std::size_t in_left = source.size();
    char* out_at = buffer;
    std::size_t out_left = sizeof buffer;
    if (iconv(cd_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) || in_left != 0)
      return std::nullopt;
    // The end of a stateful codeset's piece returns it to its initial state.
    if (iconv(cd_, nullptr, nullptr, &out_at, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(out_at - buffer));
  }

 private:
  iconv_t cd_;
};

// U+0080-U+009F, the controls that follow DEL, in UTF-8.
bool is_c1_control(std::string_view utf8) {
  // These encode as C2 80 to C2 9F. A continuation byte is never below 0x80, so only the upper
  // bound needs a test.
  return utf8.size() == 2 && static_cast<unsigned char>(utf8[0]) == 0xC2 &&
         static_cast<unsigned char>(utf8[1]) <= 0x9F;
}

bool has_control_code(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

std::string chosen_codeset(const char* locale, const char* codeset) {
  // A null locale means setlocale failed. That case and the plain C locale say nothing useful
  // about the terminal, so UTF-8 is assumed.
  if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0) return "UTF-8";
  if (codeset == nullptr || *codeset == '\0' || is_utf8_name(codeset)) return "UTF-8";
  return codeset;
}

Charset::Charset(std::string_view codeset) : codeset_(codeset), utf8_(is_utf8_name(codeset)) {
  // -1 marks a byte with no 437 code; the wider element type leaves 0-255 free for real codes.
  typed_.fill(-1);
  for (int b = 0; b < 128; ++b) typed_[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(b);
  if (utf8_) {
    for (int b = 0; b < 256; ++b)
      glyphs_[static_cast<std::size_t>(b)] = cp437_glyph_utf8(static_cast<std::uint8_t>(b));
    return;
  }
  Converter out(codeset_, "UTF-8");
  Converter in("UTF-8", codeset_);
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    std::string& glyph = glyphs_[byte];
    const char32_t c = cp437_to_unicode(byte);
    // The test is on the Unicode value, not the byte. Byte 0x84 (ä, U+00E4) goes on to iconv and
    // becomes 0xE4 in ISO-8859-1, or 'a' from kStandIns if the codeset lacks it.
    if (c < 0x80) {
      glyph.assign(1, static_cast<char>(c));
      continue;
    }
    std::optional<std::string> converted;
    if (out.ok()) converted = out.convert(cp437_glyph_utf8(byte));
    if (converted && !converted->empty() && !has_control_code(*converted)) {
      glyph = std::move(*converted);
    } else {
      glyph.assign(1, kStandIns[byte]);
    }
  }
  if (!in.ok()) return;
  // Each byte is tried alone, so a lead byte of a multibyte codeset fails as incomplete and stays
  // unmapped. In ISO-8859-1, 0xE4 gives ä: typed_[0xE4] becomes 0x84 and upper_utf8_[0x64] its
  // UTF-8 form.
  for (int b = 0x80; b < 256; ++b) {
    const std::optional<std::string> utf8 = in.convert(std::string(1, static_cast<char>(b)));
    if (!utf8) continue;
    if (const std::optional<std::uint8_t> code = utf8_char_to_cp437(*utf8))
      typed_[static_cast<std::size_t>(b)] = *code;
    if (!is_c1_control(*utf8)) upper_utf8_[static_cast<std::size_t>(b - 0x80)] = *utf8;
  }
}

Charset Charset::of_locale() {
  // Must run before nl_langinfo, which reads the locale now in force.
  const char* locale = std::setlocale(LC_CTYPE, "");
  return Charset(chosen_codeset(locale, locale != nullptr ? nl_langinfo(CODESET) : nullptr));
}

std::string Charset::glyph_text(std::string_view cp437) const {
  std::string out;
  append_glyph_text(out, cp437);
  return out;
}

void Charset::append_glyph_text(std::string& out, std::string_view cp437) const {
  // Most bytes are their own glyph: those are copied a run at a time.
  auto is_own_glyph = [&](char c) {
    const std::string& glyph = glyphs_[static_cast<std::uint8_t>(c)];
    return glyph.size() == 1 && glyph[0] == c;
  };
  // Start of the bytes not yet copied. For "a\x84b" the 0x84 flushes "a", adds its glyph and sets
  // run to 2; the append after the loop adds "b".
  std::size_t run = 0;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    if (is_own_glyph(cp437[i])) continue;
    out.append(cp437, run, i - run);
    out += glyphs_[static_cast<std::uint8_t>(cp437[i])];
    run = i + 1;
  }
  out.append(cp437, run);
}

std::string Charset::from_cp437(std::string_view cp437) const {
  std::string out;
  out.reserve(cp437.size());
  std::size_t start = 0;
  // Line ends and tabs pass through as controls; append_glyph_text would turn them into the
  // pictures 437 has at those codes.
  for (std::size_t end = cp437.find_first_of("\n\r\t"); end != std::string_view::npos;
       end = cp437.find_first_of("\n\r\t", start)) {
    append_glyph_text(out, cp437.substr(start, end - start));
    out += cp437[end];
    start = end + 1;
  }
  append_glyph_text(out, cp437.substr(start));
  return out;
}

std::string Charset::from_utf8(std::string_view utf8) const {
  if (utf8_) return std::string(utf8);
  // Text not classed as UTF-8 is read as 437. The loop below steps by the length its lead byte
  // gives, so it needs well-formed input.
  if (classify_outside_text(utf8) != OutsideText::kUtf8) return from_cp437(utf8);
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto length = static_cast<std::size_t>(utf8_length(static_cast<unsigned char>(utf8[i])));
    const std::string_view character = utf8.substr(i, length);
    i += length;
    if (length == 1) {
      out += from_cp437(character);
    } else if (const std::optional<std::uint8_t> code = utf8_char_to_cp437(character)) {
      out += glyphs_[*code];
    } else {
      // A character 437 lacks may still exist in the codeset: õ in ISO-8859-1 is found at index
      // 0x75 and written as 0x80 + 0x75 = 0xF5.
      const auto own = std::find(upper_utf8_.begin(), upper_utf8_.end(), character);
      out += own == upper_utf8_.end() ? '?' : static_cast<char>(0x80 + (own - upper_utf8_.begin()));
    }
  }
  return out;
}

std::string Charset::to_utf8(std::string_view text) const {
  if (utf8_) return std::string(text);
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      out += c;
    } else if (const std::string& own = upper_utf8_[byte - 0x80]; !own.empty()) {
      out += own;
    } else {
      out += '?';
    }
  }
  return out;
}

bool Charset::prints_byte(std::uint8_t byte) const {
  if (byte < 0x80) return byte >= 0x20 && byte != 0x7F;
  // Empty for C1 controls and unconvertible bytes, and for every upper byte under UTF-8, where one
  // byte is only part of a character.
  return !upper_utf8_[byte - 0x80].empty();
}

std::optional<std::uint8_t> Charset::typed_byte_to_cp437(std::uint8_t byte) const {
  const std::int16_t code = typed_[byte];
  if (code < 0) return std::nullopt;
  return static_cast<std::uint8_t>(code);
}

std::string Charset::to_cp437(std::string_view text) const {
  if (utf8_) return outside_text_to_cp437(text);
  std::string out;
  out.reserve(text.size());
  // One byte in, one byte out, so the length is kept; '?' replaces what 437 lacks.
  for (char c : text) {
    const std::optional<std::uint8_t> code = typed_byte_to_cp437(static_cast<std::uint8_t>(c));
    out += code ? static_cast<char>(*code) : '?';
  }
  return out;
}

}  // namespace velmora
