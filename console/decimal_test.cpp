/*
 * Checks parse_decimal against a table: digits must follow a single sign directly, and values out
 * of range stop at the nearest limit. The lowest is written -2147483647 - 1 because 2147483648
 * does not fit a 32-bit int.
 */
#include "console/decimal.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ParseDecimal, WhiteSpaceSignDigitsAndSaturation) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"10", 10},
      {"  \t+7x", 7},
      {"-12abc", -12},
      {"", 0},
      {"abc", 0},
      {"- 5", 0},
      {"+-5", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999999999999", -2147483647 - 1},
      {"0007", 7},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(parse_decimal(text), want) << '"' << text << '"';
}

}  // namespace
}  // namespace velmora
