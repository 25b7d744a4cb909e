// The virtual users' current chat levels.
#pragma once

#include <array>
#include <cstdint>

#include "room/roster.h"

namespace velmora {

struct Levels {
  std::array<std::int8_t, kRosterSize> current{};
};

// current level := base level + offset, brought into 0-9. No overflow for any offset.
void apply_level_offset(Levels& levels, std::int32_t offset);

}  // namespace velmora
