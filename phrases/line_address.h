// The address at the start of a typed line: "5>" to a node in private, "12:" to a node in public,
// ":" to everybody. The chat removes it before the line is shown and answered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// The largest node number an address may name: its tag, 7 digits and "> ", fits the head.
inline constexpr std::int64_t kMaxAddressNode = 9'999'999;

struct LineAddress {
  std::size_t length;  // characters up to and including the separator
  std::int64_t node;   // 0: everybody
  char separator;      // '>' or ':'
};

// The digits among the first ten characters make the node number; the first ">" or ":" among them
// ends the address. Without a separator, for ">" after no number or past kMaxAddressNode, the line
// carries no address.
std::optional<LineAddress> scan_line_address(std::string_view text);

// What of a typed line is said: the line without its address and trailing spaces.
std::string_view said_text(std::string_view text);

}  // namespace velmora
