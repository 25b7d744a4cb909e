#include "text/random.h"

namespace velmora {

int SeededRandom::next() {
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<int>(state_ >> 33);
}

std::uint64_t derived_seed(std::uint64_t seed) {
  // The finaliser of SplitMix64 after one step of its counter.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace velmora
