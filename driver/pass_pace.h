// The chat loop's pauses at the room's pace.
#pragma once

#include <cstdint>

namespace velmora {

// Divides each pass's pause by the speed. Pass boundaries fall where the summed pauses put them,
// rounded once, so a fractional pace does not drift over a long run.
class PassPace {
 public:
  explicit PassPace(double speed) : speed_(speed) {}
  // The pause of the next pass, whose pause at speed 1 is nominal_ms.
  int pause(int nominal_ms);

 private:
  double speed_;
  std::int64_t nominal_total_ms_ = 0;
  std::int64_t paced_total_ms_ = 0;
};

}  // namespace velmora
