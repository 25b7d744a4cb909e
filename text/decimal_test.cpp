/*
 * Checks the number readers and formatters against tables of literal results, with most cases at
 * the edges: empty text, stray signs, the ends of the integer ranges and widths too small for the
 * number.
 */
#include "text/decimal.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

TEST(ParseDecimal, WhiteSpaceSignDigitsAndSaturation) {
  // 2147483648 is one too many for the positive side and saturates, while the same digits after a
  // minus sign are exactly the lowest value.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"3", 3},
      {"-20", -20},
      {"  +7x", 7},
      {"\t-0", 0},
      {"", 0},
      {"abc", 0},
      {"--5", 0},
      {"12 3", 12},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"2147483648", std::numeric_limits<std::int32_t>::max()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"-99999999999999999999999", std::numeric_limits<std::int32_t>::min()},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(parse_decimal(text), value) << text;
}

TEST(ParseWholeNumber, DigitsAloneUpToTheTopOf64Bits) {
  // The two long values around 2^64 differ by one: the first is the highest that fits, the second
  // is refused rather than saturated as parse_decimal would do. Leading zeros are allowed, but
  // "-0" is not, since any sign is refused.
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {"0", 0},
      {"007", 7},
      {"42", 42},
      {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
      {"18446744073709551616", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"-0", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1x", std::nullopt},
      {"0x10", std::nullopt},
      {"1.0", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(parse_whole_number(text), value) << '"' << text << '"';
}

TEST(CountedLines, OneLineAndOtherCounts) {
  // Only exactly 1 takes the singular, so -1 and 101 are plural.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0 lines"}, {1, "1 line"}, {2, "2 lines"}, {11, "11 lines"}, {-1, "-1 lines"}, {101, "101 lines"},
  };
  for (const auto& [n, want] : cases) EXPECT_EQ(counted_lines(n), want) << n;
}

// A number where parse_decimal finds digits, and not where it gives 0 for want of them.
TEST(HoldsDecimal, DigitsAfterWhiteSpaceAndOneSign) {
  // "\t-0" and "abc" both parse as 0; only the first holds a digit.
  const std::pair<const char*, bool> cases[] = {
      {"3", true}, {"  +7x", true}, {"\t-0", true}, {"0", true},   {"12 3", true},
      {"", false}, {"abc", false},  {"--5", false}, {" -", false}, {"x1", false},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(holds_decimal(text), want) << text;
}

TEST(RightAligned, PadsToTheWidthAndNeverCuts) {
  struct Case {
    std::int64_t n;
    std::size_t width;
    const char* want;
  };
  // A minus sign takes a column of its own: -5 in width 3 gets one space. The lowest 64-bit value
  // needs 20 columns and is written whole in a width of 1.
  const Case cases[] = {
      {5, 3, "  5"},   {42, 3, " 42"},
      {999, 3, "999"}, {1234567, 3, "1234567"},
      {0, 2, " 0"},    {-5, 3, " -5"},
      {7, 0, "7"},     {std::numeric_limits<std::int64_t>::min(), 1, "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(right_aligned(c.n, c.width), c.want) << c.n << " in " << c.width;
}

}  // namespace
}  // namespace velmora
