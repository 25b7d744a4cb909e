#include "text/charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(Charset, CodesetChosenForTheLocale) {
  const struct {
    const char* locale;
    const char* codeset;
    std::string want;
  } cases[] = {
      {nullptr, nullptr, "UTF-8"},       // the locale could not be loaded
      {"C", "ANSI_X3.4-1968", "UTF-8"},  // C and POSIX are served UTF-8
      {"POSIX", "ANSI_X3.4-1968", "UTF-8"},
      {"C.UTF-8", "UTF-8", "UTF-8"},
      {"fi_FI.utf8", "utf-8", "UTF-8"},
      {"fi_FI.ISO-8859-1", "ISO-8859-1", "ISO-8859-1"},
      {"fi_FI@euro", "ISO-8859-15", "ISO-8859-15"},
      {"en_US", "ANSI_X3.4-1968", "ANSI_X3.4-1968"},  // a real locale that is ASCII
      {"xx_XX", "", "UTF-8"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chosen_codeset(c.locale, c.codeset), c.want) << (c.locale ? c.locale : "(none)");
}

// The glyphs of a few code page 437 bytes, and typed bytes, in codesets named directly.
TEST(Charset, GlyphsInACodesetOrTheirStandIns) {
  const std::string a_umlaut = "\x84", box_corner = "\xC9", smiley = "\x01";
  const struct {
    const char* codeset;
    std::string text, want;
  } cases[] = {
      {"UTF-8", "K\x84yt\x8E" + box_corner + smiley,
       "Käyt"
       "Ä"
       "╔☺"},
      {"ISO-8859-1", "K\x84yt\x8E" + box_corner + smiley, "K\xE4yt\xC4+o"},
      {"ISO-8859-15", "\x9C\xE1\xAE\xAB", "\xA3\xDF\xAB?"},  // £ ß « are in Latin-9; ½ is not
      {"CP850", "\x84\xC9\xCD\xBA", "\x84\xC9\xCD\xBA"},     // the double box is in code page 850
      {"KOI8-R", "\x84\xC4\xB3\xC5\xE3", "a\x80\x81\x8Ap"},  // no ä, no π: stand-ins
      {"ANSI_X3.4-1968", "\x84\xC4\xB3\xDB\xFF", "a-|# "},
      {"no-such-codeset", "\x94\xBA\xC8", "o|+"},
      {"ISO-8859-1", "tab\tand\r\nline", "tab\tand\r\nline"},
      {"ISO-8859-1", std::string("\x07\x0D\x1B", 3), "*\r<"},  // a bell's glyph is no bell
  };
  for (const auto& c : cases) EXPECT_EQ(Charset(c.codeset).from_cp437(c.text), c.want) << c.codeset;
}

TEST(Charset, NoGlyphIsAControlCode) {
  for (const char* codeset : {"UTF-8", "ISO-8859-1", "CP437", "CP850", "KOI8-R", "ANSI_X3.4-1968"}) {
    const Charset charset(codeset);
    for (int b = 0; b < 256; ++b) {
      const std::string& glyph = charset.glyph(static_cast<std::uint8_t>(b));
      ASSERT_FALSE(glyph.empty()) << codeset << " byte " << b;
      for (char c : glyph)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << codeset << " byte " << b;
      if (!charset.is_utf8()) {
        EXPECT_EQ(glyph.size(), 1u) << codeset << " byte " << b << ": one column";
      }
    }
  }
}

TEST(Charset, TypedBytesInAnEightBitCodeset) {
  const struct {
    const char* codeset;
    std::uint8_t typed;
    std::optional<std::uint8_t> want;
  } cases[] = {
      {"ISO-8859-1", 0xE4, 132},            // ä
      {"ISO-8859-1", 0xC4, 142},            // Ä
      {"ISO-8859-1", 0xF6, 148},            // ö
      {"ISO-8859-1", 0xE9, 130},            // é
      {"ISO-8859-1", 0xA4, std::nullopt},   // ¤ has no glyph
      {"ISO-8859-15", 0xA4, std::nullopt},  // € neither
      {"CP850", 0x84, 132},
      {"KOI8-R", 0xC1, std::nullopt},  // Cyrillic а
      {"KOI8-R", 0x80, 196},           // ─
      {"ISO-8859-1", 'a', 'a'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Charset(c.codeset).typed_byte_to_cp437(c.typed), c.want) << c.codeset << " " << int{c.typed};
  EXPECT_EQ(Charset("ISO-8859-1").to_cp437("J\xE4\xE4 \xA4"), "J\x84\x84 ?");
  EXPECT_EQ(Charset("ISO-8859-1").from_utf8("p\xC3\xA4iv\xC3\xA4 \xE2\x94\x80\xE2\x82\xAC\n"),
            "p\xE4iv\xE4 -?\n");
  EXPECT_EQ(Charset().from_utf8("p\xC3\xA4iv\xC3\xA4"), "p\xC3\xA4iv\xC3\xA4");
  EXPECT_EQ(Charset().to_cp437("J\xC3\xA4\xC3\xA4"), "J\x84\x84");
}

// The environment of a run: what the locale variables say decides the codeset.
class ScopedLocaleEnvironment {
 public:
  explicit ScopedLocaleEnvironment(const std::vector<std::pair<const char*, const char*>>& set) {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    for (const auto& [name, value] : set) setenv(name, value, 1);
  }
  ~ScopedLocaleEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    std::setlocale(LC_CTYPE, "C");
  }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The 8-bit locale the cases below need; Debian ships it only as a locale to generate, so the build
// makes it in the build tree and ctest points LOCPATH there.
constexpr const char* kEightBitLocale = "fi_FI.ISO-8859-1";

bool eight_bit_locale_installed() {
  const bool installed = std::setlocale(LC_CTYPE, kEightBitLocale) != nullptr;
  std::setlocale(LC_CTYPE, "C");
  return installed;
}

// The real locales a user runs under.
TEST(Charset, OfTheLocale) {
  const std::string utf8_glyphs = "äÄ╔☺";
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> environment;
    std::string want_glyphs;
    std::uint8_t typed;
    std::optional<std::uint8_t> want_typed;
  } cases[] = {
      {"C.UTF-8", {{"LANG", "C.UTF-8"}}, utf8_glyphs, 0xE4, std::nullopt},
      {"C", {{"LC_ALL", "C"}}, utf8_glyphs, 0xE4, std::nullopt},
      {"POSIX", {{"LANG", "POSIX"}}, utf8_glyphs, 0xE4, std::nullopt},
      {"unset", {}, utf8_glyphs, 0xE4, std::nullopt},
      {"LC_CTYPE=UTF-8", {{"LC_CTYPE", "UTF-8"}}, utf8_glyphs, 0xE4, std::nullopt},
      {"LC_ALL over LANG",
       {{"LC_ALL", "C.UTF-8"}, {"LANG", "fi_FI.ISO-8859-1"}},
       utf8_glyphs,
       0xE4,
       std::nullopt},
      {"fi_FI.ISO-8859-1", {{"LANG", "fi_FI.ISO-8859-1"}}, "\xE4\xC4+o", 0xE4, 132},
      {"fi_FI.ISO-8859-1 by LC_CTYPE",
       {{"LANG", "C"}, {"LC_CTYPE", "fi_FI.ISO-8859-1"}},
       "\xE4\xC4+o",
       0xC4,
       142},
  };
  const bool eight_bit_installed = eight_bit_locale_installed();
  for (const auto& c : cases) {
    if (c.want_typed && !eight_bit_installed) {
      ADD_FAILURE() << c.name << ": the locale " << kEightBitLocale
                    << " is not found; run the test through ctest, which sets LOCPATH to the one the"
                    << " build makes (it needs the locales package)";
      continue;
    }
    const ScopedLocaleEnvironment environment(c.environment);
    const Charset charset = Charset::of_locale();
    EXPECT_EQ(charset.from_cp437("\x84\x8E\xC9\x01"), c.want_glyphs)
        << c.name << " (" << charset.codeset() << ")";
    // A UTF-8 terminal's typed bytes are decoded as UTF-8 by the key decoder, not one by one.
    if (charset.is_utf8()) {
      EXPECT_FALSE(c.want_typed) << c.name;
    } else {
      EXPECT_EQ(charset.typed_byte_to_cp437(c.typed), c.want_typed) << c.name;
    }
  }
}

}  // namespace
}  // namespace velmora
