// Whom a line is sent to and in which form: the value behind an address tag such as "  5> ".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

struct Address {
  std::int64_t node = 0;  // 0: everybody
  bool whisper = false;   // private (">"); otherwise public (":")
  bool operator==(const Address&) const = default;
};

// The longest address tag: seven digits, the separator and a space.
inline constexpr std::size_t kMaxTag = 9;

// The node right-aligned in three columns (blanks for 0, everybody), then ">" or ":" and a space.
std::string address_tag(Address to);

}  // namespace velmora
