// Decimal numbers: read from outside text (command-line values, counts in the phrase data file), and
// written right-aligned in a column.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Decimal number: leading white space and one sign, digits up to the first non-digit, 0 without
// digits, saturating at the signed 32-bit range.
std::int32_t parse_decimal(std::string_view text);
// Whether parse_decimal finds a digit in text: false for "kaksi", "" and "-".
bool holds_decimal(std::string_view text);

// A whole number from 0 to 2^64-1 written as digits alone (no sign, no space, no other character),
// as a seed is given; nullopt for anything else.
std::optional<std::uint64_t> parse_whole_number(std::string_view text);

// "1 line", "3 lines": a count of lines in a message.
std::string counted_lines(std::int64_t n);

// n in decimal after as many spaces as make it width columns; a longer number takes the columns it needs.
std::string right_aligned(std::int64_t n, std::size_t width);

}  // namespace velmora
