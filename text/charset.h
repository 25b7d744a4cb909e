// The character set of the text that leaves and enters the program, chosen from the locale as C
// programs do: UTF-8, or the locale's own codeset reached through iconv.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The codeset that serves a locale. `locale` is what setlocale(LC_CTYPE, "") gave (null when the
// locale could not be loaded), `codeset` what nl_langinfo(CODESET) said then. The C and POSIX
// locales, and a locale that failed to load, are served UTF-8; any other locale its own codeset.
std::string chosen_codeset(const char* locale, const char* codeset);

class Charset {
 public:
  // UTF-8.
  Charset() : Charset("UTF-8") {}
  // Any codeset name iconv knows; one it does not know gets ASCII stand-ins for every non-ASCII glyph.
  explicit Charset(std::string_view codeset);
  // The process's locale: sets LC_CTYPE from the environment and asks for its codeset.
  static Charset of_locale();

  const std::string& codeset() const { return codeset_; }
  bool is_utf8() const { return utf8_; }

  // The bytes that show a code page 437 byte's glyph: the glyph itself where the codeset has it, else
  // a one-column ASCII stand-in (box drawing as + - |), "?" where nothing fits. Never a control code.
  const std::string& glyph(std::uint8_t byte) const { return glyphs_[byte]; }
  // The glyph of every byte, as glyph() gives them.
  const std::array<std::string, 256>& glyphs() const { return glyphs_; }
  // Code page 437 text as its glyphs, every byte (line ends too), so that no byte of it acts as a
  // control code.
  std::string glyph_text(std::string_view cp437) const;
  void append_glyph_text(std::string& out, std::string_view cp437) const;
  // Code page 437 text for a stream: each byte as its glyph, line ends and tabs kept as they are.
  std::string from_cp437(std::string_view cp437) const;
  // The program's own UTF-8 text (messages) for a stream: as it is in UTF-8, else each character as
  // from_cp437 gives its glyph, or as the codeset's own byte where code page 437 lacks it ("?" when
  // neither has it).
  std::string from_utf8(std::string_view utf8) const;
  // Text in this charset (a file name shown in a message) as UTF-8, for from_utf8 to give back: as it
  // is in UTF-8; in an 8-bit codeset each byte as its character, "?" for one that is no printable
  // character there.
  std::string to_utf8(std::string_view text) const;
  // Whether a byte of an 8-bit codeset is a printable character there: not a control (C0, DEL, C1)
  // and known to iconv. Not for UTF-8, whose characters are longer.
  bool prints_byte(std::uint8_t byte) const;

  // The code page 437 byte of a byte typed in an 8-bit codeset (E4 in ISO-8859-1 gives 132, ä);
  // nothing when the codeset's character has no glyph. Not for UTF-8, whose characters are longer.
  std::optional<std::uint8_t> typed_byte_to_cp437(std::uint8_t byte) const;
  // Text from outside the program (arguments, answers from a pipe) in code page 437.
  std::string to_cp437(std::string_view text) const;

 private:
  std::string codeset_;
  bool utf8_;
  std::array<std::string, 256> glyphs_;
  std::array<std::int16_t, 256> typed_;      // -1: no code page 437 byte
  std::array<std::string, 128> upper_utf8_;  // bytes 128-255 of an 8-bit codeset; empty: no printable one
};

}  // namespace velmora
