// Decimal numbers in outside text (command-line values, counts in the phrase data file).
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

// Decimal number: leading white space and one sign, digits up to the first non-digit, 0 without
// digits, saturating at the signed 32-bit range.
std::int32_t parse_decimal(std::string_view text);

}  // namespace velmora
