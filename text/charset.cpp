/*
 * Two lookup tables, filled in the constructor, carry the conversions: one gives the output bytes
 * for a code page 437 byte, the other the code page 437 byte for a typed byte. The iconv
 * descriptors live only while the tables are filled, so later calls need no iconv. UTF-8 skips
 * iconv, and incoming UTF-8 text is converted whole, because one character can span several bytes.
 */
#include "text/charset.h"

#include <iconv.h>
#include <langinfo.h>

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

// Hyphens and underscores are dropped before the compare, so "utf-8", "UTF_8" and "utf8" match
// alike.
bool is_utf8_name(std::string_view name) {
  std::string bare;
  for (char c : name)
    if (c != '-' && c != '_') bare += c;
  return equals_ignoring_ascii_case(bare, "utf8");
}

// One iconv conversion descriptor, closed when it goes.
class Converter {
 public:
  // iconv_open takes the target codeset first. A pair it does not know leaves -1 in cd_, so ok()
  // must be asked before convert().
  Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole of `in` converted, or nothing when any of it has no form in the target codeset.
  std::optional<std::string> convert(std::string_view in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state for every piece
    std::string source(in);
    // Room for the single character passed per call; a longer result makes iconv fail, and the
    // caller gets nothing.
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

bool has_control_code(std::string_view bytes) {
  // Where char is signed, 0xE4 is negative and would count as below 0x20 without the cast.
  for (char c : bytes)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

std::string chosen_codeset(const char* locale, const char* codeset) {
  // Tested before the codeset, since the C locale can report an ASCII one. "C.UTF-8" does not
  // match here and is settled by its codeset.
  if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0) return "UTF-8";
  if (codeset == nullptr || *codeset == '\0' || is_utf8_name(codeset)) return "UTF-8";
  return codeset;
}

Charset::Charset(std::string_view codeset) : codeset_(codeset), utf8_(is_utf8_name(codeset)) {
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
  for (int b = 0x80; b < 256; ++b) {
    // A lead byte of a multibyte codeset is incomplete alone, so its entry stays -1. In
    // ISO-8859-1, 0xE4 becomes ä and then 132, while 0xA4 converts to ¤, which has no code page
    // 437 byte, and stays -1 too.
    const std::optional<std::string> utf8 = in.convert(std::string(1, static_cast<char>(b)));
    if (!utf8) continue;
    if (const std::optional<std::uint8_t> code = utf8_char_to_cp437(*utf8))
      typed_[static_cast<std::size_t>(b)] = *code;
  }
}

Charset Charset::of_locale() {
  // Must come before nl_langinfo, which reports the codeset of the locale now in force.
  const char* locale = std::setlocale(LC_CTYPE, "");
  return Charset(chosen_codeset(locale, locale != nullptr ? nl_langinfo(CODESET) : nullptr));
}

std::string Charset::from_cp437(std::string_view cp437) const {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    // Other control bytes come out as glyphs: 0x1B gives '<' in ISO-8859-1, not an escape.
    if (c == '\n' || c == '\r' || c == '\t') {
      out += c;
    } else {
      out += glyphs_[static_cast<std::uint8_t>(c)];
    }
  }
  return out;
}

std::string Charset::from_utf8(std::string_view utf8) const {
  if (utf8_) return std::string(utf8);
  // The detour through code page 437 costs characters it lacks: € becomes '?' even in ISO-8859-15,
  // which has it.
  return from_cp437(outside_text_to_cp437(utf8));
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
  for (char c : text) {
    const std::optional<std::uint8_t> code = typed_byte_to_cp437(static_cast<std::uint8_t>(c));
    out += code ? static_cast<char>(*code) : '?';
  }
  return out;
}

}  // namespace velmora
