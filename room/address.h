// Whom a line is sent to and in which form: the value behind an address tag such as "  5> ".
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

struct Address {
  std::int64_t node = 0;  // 0: everybody
  bool whisper = false;   // private (">"); otherwise public (":")
  bool operator==(const Address&) const = default;
};

// The node right-aligned in three columns (blanks for 0, everybody), then ">" or ":" and a space.
std::string address_tag(Address to);

}  // namespace velmora
