#include "text/cp437_case.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

TEST(Cp437Case, SmallLettersWithACapitalTurnIntoIt) {
  // Written out by hand from the code page's glyphs, so a wrong byte in the table fails.
  const struct {
    unsigned char small, capital;
  } pairs[] = {{'a', 'A'},   {'z', 'Z'},   {0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90},
               {0x84, 0x8E}, {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(static_cast<int>(pair.small));
    EXPECT_EQ(to_upper_cp437(static_cast<char>(pair.small)), static_cast<char>(pair.capital));
    EXPECT_EQ(to_upper_cp437(static_cast<char>(pair.capital)), static_cast<char>(pair.capital));
  }
}

TEST(Cp437Case, LettersOfOneCaseAndOtherBytesStayAsTheyAre) {
  // à â ê è ß α µ have no capital in the code page, σ/Σ and φ/Φ are signs in the room's text; Ö is a
  // capital; the rest are no letters.
  const unsigned char bytes[] = {0x85, 0x83, 0x88, 0x8A, 0xE1, 0xE0, 0xE6, 0xE5, 0xED, 0x99,
                                 '@',  '[',  '`',  '{',  '0',  0x9B, 0xB0, 0xFF, 0};
  for (unsigned char b : bytes) EXPECT_EQ(to_upper_cp437(static_cast<char>(b)), static_cast<char>(b)) << +b;
}

TEST(Cp437Case, LettersAndDigits) {
  const struct {
    unsigned char byte;
    bool word;
  } cases[] = {{'0', true},   {'9', true},   {'A', true},   {'z', true},   {0x80, true},  {0x84, true},
               {0x9A, true},  {0xA0, true},  {0xA5, true},  {0xE0, true},  {0xE4, true},  {0xEE, true},
               {' ', false},  {'-', false},  {'?', false},  {'@', false},  {'_', false},  {0x9B, false},
               {0x9C, false}, {0xA6, false}, {0xA8, false}, {0xB3, false}, {0xEC, false}, {0xEF, false},
               {0xFF, false}, {0, false},    {'\t', false}};
  for (const auto& c : cases)
    EXPECT_EQ(is_cp437_letter_or_digit(static_cast<char>(c.byte)), c.word) << +c.byte;
}

TEST(Cp437Case, ComparingIgnoresTheCaseOfEveryPair) {
  const struct {
    std::string a, b;
    bool equal, prefix;  // a equals b; a starts with b
  } cases[] = {
      {"MOI", "moi", true, true},
      {"p\x84iv\x84\x84", "P\x8EIV\x8E\x8E", true, true},  // päivää, PÄIVÄÄ
      {"\x94\x94", "\x99\x94", true, true},                // öö, Öö
      {"\x85", "A", false, false},                         // à is no a
      {"kiitos", "KIIT", false, true},
      {"kii", "KIIT", false, false},
      {"", "", true, true},
      {"x", "", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(equals_ignoring_cp437_case(c.a, c.b), c.equal);
    EXPECT_EQ(equals_ignoring_cp437_case(c.b, c.a), c.equal);
    EXPECT_EQ(starts_with_ignoring_cp437_case(c.a, c.b), c.prefix);
  }
}

}  // namespace
}  // namespace velmora
