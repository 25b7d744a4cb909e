// Decimal numbers: read from outside text (command-line values, counts in the phrase data file), and
// written right-aligned in a column.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Decimal number: leading white space and one sign, digits up to the first non-digit, 0 without
// digits, saturating at the signed 32-bit range.
std::int32_t parse_decimal(std::string_view text);
// Whether parse_decimal finds a digit in text: false for "kaksi", "" and "-".
bool holds_decimal(std::string_view text);

// n in decimal after as many spaces as make it width columns; a longer number takes the columns it needs.
std::string right_aligned(std::int64_t n, std::size_t width);

}  // namespace velmora
