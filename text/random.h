// The program's single pseudo-random source: next() gives 0..2147483647.
#pragma once

#include <cstdint>

namespace velmora {

class Random {
 public:
  virtual ~Random() = default;
  virtual int next() = 0;
  // Starts the sequence anew from seed; a scripted source keeps its script.
  virtual void seed(std::uint64_t seed) { (void)seed; }
};

// A 64-bit linear congruential generator; the high bits make each draw.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
  int next() override;
  void seed(std::uint64_t seed) override { state_ = seed; }

 private:
  std::uint64_t state_;
};

// A seed for a second source beside one seeded with `seed`: mixed, so that their sequences do not
// follow each other.
std::uint64_t derived_seed(std::uint64_t seed);

}  // namespace velmora
