/*
 * Reads decimal numbers leniently or strictly, and formats numbers for messages and columns.
 * parse_decimal and holds_decimal both begin at digits_start, so they agree on where a number's
 * digits are, and the second tells a real 0 from a text without digits.
 */
#include "text/decimal.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace velmora {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Where the digits of a number begin in text: after leading white space and one sign, which sets negative.
std::size_t digits_start(std::string_view text, bool& negative) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  negative = false;
  // Only one sign is skipped: in "--5" the second one stops the reading, which leaves no digits.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  return i;
}

}  // namespace

std::int32_t parse_decimal(std::string_view text) {
  bool negative = false;
  std::size_t i = digits_start(text, negative);
  std::int64_t value = 0;
  // 2^31, the magnitude of the lowest 32-bit value and one more than the highest.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Clamping after each digit keeps value * 10 within 64 bits however many digits follow.
    if (value > kLimit) value = kLimit;
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min(value, kLimit - 1));
}

bool holds_decimal(std::string_view text) {
  bool negative = false;
  const std::size_t i = digits_start(text, negative);
  return i < text.size() && is_digit(text[i]);
}

std::optional<std::uint64_t> parse_whole_number(std::string_view text) {
  std::uint64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // from_chars takes no white space or plus sign, and no minus for an unsigned type. The end check
  // refuses "1x", where it stops early without an error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

std::string counted_lines(std::int64_t n) {
  return std::to_string(n) + (n == 1 ? " line" : " lines");
}

std::string right_aligned(std::int64_t n, std::size_t width) {
  std::string text = std::to_string(n);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace velmora
