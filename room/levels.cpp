#include "room/levels.h"

#include <algorithm>

namespace velmora {

void apply_level_offset(Levels& levels, std::int32_t offset) {
  for (std::size_t i = 0; i < levels.current.size(); ++i) {
    // Summed in 64 bits so that no 32-bit offset can overflow before the clamp.
    const std::int64_t level = std::int64_t{kRoster[i].base_level} + offset;
    levels.current[i] = static_cast<std::int8_t>(std::clamp<std::int64_t>(level, 0, 9));
  }
}

}  // namespace velmora
