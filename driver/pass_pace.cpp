/*
 * Rounds the running total, not each pause: at speed 3, pauses of 16 ms become 5, 6 and 5.
 */
#include "driver/pass_pace.h"

#include <cmath>

namespace velmora {

int PassPace::pause(int nominal_ms) {
  nominal_total_ms_ += nominal_ms;
  const auto boundary =
      static_cast<std::int64_t>(std::llround(static_cast<double>(nominal_total_ms_) / speed_));
  const auto ms = static_cast<int>(boundary - paced_total_ms_);
  paced_total_ms_ = boundary;
  return ms;
}

}  // namespace velmora
