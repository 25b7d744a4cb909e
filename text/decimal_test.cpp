#include "text/decimal.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

TEST(ParseDecimal, WhiteSpaceSignDigitsAndSaturation) {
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

}  // namespace
}  // namespace velmora
