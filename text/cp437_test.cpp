/*
 * Checks the conversion between code page 437 and Unicode in both directions, from single bytes up
 * to whole texts. Fixed tables with literal results come first, then texts that put characters and
 * faults at varying offsets, then long random texts compared with a slow reference conversion. The
 * reference calls the library's own utf8_length, utf8_char and unicode_to_cp437, so a mistake
 * inside those is caught by the literal tables, not by the random texts.
 */
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

#include "text/random.h"

namespace velmora {
namespace {

TEST(Cp437, EveryByteToItsGlyphAndBack) {
  // Starts at 1 because byte 0 is drawn as a blank and shares U+0020 with byte 32, so it cannot
  // come back as itself; it is checked after the loop.
  for (int b = 1; b < 256; ++b) {
    const char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(b));
    if (b == 7 || b == 8 || b == 10 || b == 13) {
      // Glyphs of bytes the console acts on never turn back into them.
      EXPECT_EQ(unicode_to_cp437(glyph), -1) << "byte " << b;
      // The neighbours show that only the glyph is replaced: for byte 10, "a◙ä" becomes "a?" and
      // 0x84, with the "ä" still converted.
      EXPECT_EQ(outside_text_to_cp437("a" + cp437_glyph_utf8(static_cast<std::uint8_t>(b)) + "\xc3\xa4"),
                "a?\x84");
      continue;
    }
    EXPECT_EQ(unicode_to_cp437(glyph), b) << "byte " << b;
    EXPECT_GE(glyph, 0x20u) << "byte " << b << " would reach the terminal as a control code";
    // U+007F to U+009F are control characters too. Byte 127 draws U+2302 instead, and byte 255
    // gives U+00A0, the first value past the range.
    EXPECT_FALSE(glyph >= 0x7F && glyph < 0xA0) << "byte " << b;
    // A glyph pasted back in as outside text is that byte again.
    EXPECT_EQ(outside_text_to_cp437(cp437_glyph_utf8(static_cast<std::uint8_t>(b))),
              std::string(1, static_cast<char>(b)))
        << "byte " << b;
  }
  EXPECT_EQ(cp437_to_unicode(0), U' ');
  EXPECT_EQ(unicode_to_cp437(U' '), 32);
}

TEST(Cp437, KnownGlyphs) {
  // Byte 7 belongs here although unicode_to_cp437 refuses its glyph: the way from byte to glyph
  // covers all 256 bytes. The no-break space is written as an escape because it looks like a plain
  // space in the source.
  const struct {
    std::uint8_t byte;
    const char* utf8;
  } cases[] = {{1, "☺"},    {7, "•"},    {27, "←"},   {127, "⌂"},  {0x84, "ä"},      {0x94, "ö"}, {0x8E, "Ä"},
               {0xB0, "░"}, {0xC9, "╔"}, {0xE1, "ß"}, {0xFE, "■"}, {0xFF, "\u00a0"}, {'A', "A"}};
  for (const auto& c : cases) EXPECT_EQ(cp437_glyph_utf8(c.byte), c.utf8) << int{c.byte};
}

TEST(Cp437, OutsideText) {
  const struct {
    const char* name;
    // Many faulty inputs begin with a valid "ä" (C3 A4), which must stay unconverted as well: one
    // fault makes the whole text code page 437. A hex escape takes in each hex digit after it, so
    // "\xc3" and "a" have to be separate literals.
    std::string in, want;
  } cases[] = {
      {"ASCII stays", "Testi /aTK", "Testi /aTK"},
      {"UTF-8 Finnish", "K\xc3\xa4ytt\xc3\xa4j\xc3\xa4 \xc3\x96", "K\x84ytt\x84j\x84 \x99"},
      {"characters code page 437 lacks", "\xe2\x82\xac \xc5\x81", "? ?"},
      {"Latin-1 bytes are code page 437 already", "K\xe4yt", "K\xe4yt"},
      {"code page 437 bytes stay", "K\x84ytt\x84j\x84", "K\x84ytt\x84j\x84"},
      {"valid and invalid mixed: taken as it is", "\xc3\xa4\x84", "\xc3\xa4\x84"},
      {"overlong form is not UTF-8", "\xc0\xa4", "\xc0\xa4"},
      {"cut-off character is not UTF-8", "a\xc3", "a\xc3"},
      {"cut-off three-byte character at the end", "\xc3\xa4\xe2\x82", "\xc3\xa4\xe2\x82"},
      {"lead byte followed by ASCII",
       "\xc3\xa4\xc3"
       "a",
       "\xc3\xa4\xc3"
       "a"},
      {"lead byte followed by a lead byte", "\xc3\xc3\xa4", "\xc3\xc3\xa4"},
      {"lone continuation byte", "\xc3\xa4\xa4", "\xc3\xa4\xa4"},
      {"three-byte overlong form", "\xc3\xa4\xe0\x80\xa4", "\xc3\xa4\xe0\x80\xa4"},
      {"four-byte overlong form", "\xc3\xa4\xf0\x80\x80\xa4", "\xc3\xa4\xf0\x80\x80\xa4"},
      {"surrogate", "\xc3\xa4\xed\xa0\x80", "\xc3\xa4\xed\xa0\x80"},
      {"beyond U+10FFFF", "\xc3\xa4\xf4\x90\x80\x80", "\xc3\xa4\xf4\x90\x80\x80"},
      {"three- and four-byte characters", "\xe2\x94\x80\xe2\x86\x92\xf0\x9f\x98\x80", "\xc4\x1a?"},
      {"glyph of a line feed", "\xe2\x97\x99\xc3\xa4", "?\x84"},
      {"invalid byte late in a long UTF-8 text", std::string(70000, 'x') + "\xc3\xa4\x84",
       std::string(70000, 'x') + "\xc3\xa4\x84"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(outside_text_to_cp437(c.in), c.want) << c.name;
}

// Every character and every fault must come out the same wherever it falls among ASCII, and in texts
// of any length.
TEST(Cp437, OutsideTextAtEveryPlaceInAWord) {
  // '?' stands for the characters without a glyph; the no-break space does have one, byte 0xFF.
  const struct {
    std::string utf8;
    char byte;
  } characters[] = {{"a", 'a'},
                    {"\xc3\xa4", '\x84'},
                    {"\xc3\x96", '\x99'},
                    {"\xe2\x82\xac", '?'},
                    {"\xe2\x86\x92", '\x1a'},
                    {"\xf0\x9f\x98\x80", '?'},
                    {"\xc2\xa0", '\xff'}};
  // Each of these stays invalid whether ASCII, or nothing, follows it. The fifth is a whole "ä"
  // and then a continuation byte too many.
  const std::string faults[] = {"\x84",         "\xc3",         "\xc0\xa4",
                                "\xed\xa0\x80", "\xc3\xa4\xa4", "\xf4\x90\x80\x80"};
  // The padding stands before, between and after the characters, so it shifts them by different
  // amounts: with pad 3 and two two-byte characters, the first begins at offset 3 and the second
  // at 3 + 2 + 3 = 8.
  for (std::size_t pad = 0; pad < 16; ++pad) {
    for (const auto& first : characters) {
      for (const auto& second : characters) {
        const std::string ascii(pad, 'x');
        // The closing "ä" makes each text non-ASCII, so that even the pair "a", "a" is classified
        // as kUtf8.
        const std::string in = ascii + first.utf8 + ascii + second.utf8 + ascii + "\xc3\xa4";
        const std::string want = ascii + first.byte + ascii + second.byte + ascii + "\x84";
        EXPECT_EQ(outside_text_to_cp437(in), want) << pad << " " << first.utf8 << second.utf8;
        EXPECT_EQ(classify_outside_text(in), OutsideText::kUtf8);
        for (const std::string& fault : faults) {
          const std::string bad = in + ascii + fault + ascii;
          EXPECT_EQ(classify_outside_text(bad), OutsideText::kCp437) << pad << " " << fault;
          EXPECT_EQ(outside_text_to_cp437(bad), bad);
        }
      }
    }
    // With pad 0 this is the empty text, which counts as ASCII.
    EXPECT_EQ(classify_outside_text(std::string(pad, 'x')), OutsideText::kAscii);
  }
}

// What the conversion must give: the text a character at a time, or nothing when it is not UTF-8.
std::optional<std::string> utf8_a_character_at_a_time(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const int length = utf8_length(static_cast<unsigned char>(text[i]));
    if (length == 1) {
      out += text[i++];
      continue;
    }
    // substr stops at the end of the text, so a cut-off character arrives too short and utf8_char
    // refuses it: a final E2 82 has length 3 but yields two bytes.
    const std::optional<char32_t> c = length == 0 ? std::nullopt : utf8_char(text.substr(i, length));
    if (!c) return std::nullopt;
    const int byte = unicode_to_cp437(*c);
    out += byte < 0 ? '?' : static_cast<char>(byte);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

// Long texts, characters and faults at every place and near the text's end: UTF-8 comes out as the
// conversion of each character, anything else as it is.
TEST(Cp437, ConversionOfLongTextsIsTheConversionOfEachCharacter) {
  // The order matters: the dense texts pick entries 2 and 3, the two-byte "ä" and "ö", by index.
  const std::string pieces[] = {"a",        "kahvi ",       "\xc3\xa4",     "\xc3\xb6",         "\xc2\xa0",
                                "\xce\xb1", "\xe2\x82\xac", "\xe2\x94\x80", "\xf0\x9f\x98\x80", "\n"};
  const std::string faults[] = {"\x84", "\xc3", "\xc0\xa4", "\xed\xa0\x80", "\xe2\x82", "\xff"};
  SeededRandom random(5);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = random.next() % 600;
    // A third of the texts are mostly two-byte characters, the rest a mix of everything.
    const bool dense = round % 3 == 0;
    // The length is a lower bound: the last piece may pass it by up to 5 bytes, when the six-byte
    // "kahvi " is added one byte short of it.
    while (static_cast<int>(text.size()) < length) {
      const int pick = random.next();
      // In a dense text a pick of 9 gives 2 + 9 % 2 = 3, "ö", while 16 is divisible by 8 and takes
      // entry 16 % 10 = 6 from the whole table.
      text += dense && pick % 8 != 0 ? pieces[2 + pick % 2] : pieces[pick % std::size(pieces)];
    }
    // The + 1 allows a place after the last byte. The fault may also land inside a character, so
    // the expected result is worked out from the finished text.
    if (round % 2 == 1)
      text.insert(random.next() % (text.size() + 1), faults[random.next() % std::size(faults)]);
    SCOPED_TRACE(testing::PrintToString(text));
    const std::optional<std::string> want = utf8_a_character_at_a_time(text);
    // Both kAscii and kUtf8 count as valid UTF-8, for which the reference has a result.
    ASSERT_EQ(classify_outside_text(text) != OutsideText::kCp437, want.has_value());
    EXPECT_EQ(outside_text_to_cp437(text), want.value_or(text));
  }
}

}  // namespace
}  // namespace velmora
