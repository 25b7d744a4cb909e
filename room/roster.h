// The built-in roster of 50 virtual users and their current chat levels.
#pragma once

#include <array>
#include <cstdint>

namespace velmora {

inline constexpr int kRosterSize = 50;
inline constexpr int kLocalUser = 100;  // the local user's index; never in the room

struct RosterEntry {
  const char* full_name;  // code page 437, at most 18 characters
  const char* alias;      // at most 8 characters
  int base_level;         // 0-9
};

extern const std::array<RosterEntry, kRosterSize> kRoster;

struct Levels {
  std::array<std::int8_t, kRosterSize> current{};
};

// current level := base level + offset, brought into 0-9. No overflow for any offset.
void apply_level_offset(Levels& levels, std::int32_t offset);

}  // namespace velmora
