// The built-in roster of 50 virtual users.
#pragma once

#include <array>

namespace velmora {

inline constexpr int kRosterSize = 50;
inline constexpr int kLocalUser = 100;  // the local user's index; never in the room

struct RosterEntry {
  const char* full_name;  // code page 437, at most 18 characters
  const char* alias;      // at most 8 characters
  int base_level;         // 0-9
};

extern const std::array<RosterEntry, kRosterSize> kRoster;

}  // namespace velmora
