#include "text/random.h"

namespace velmora {

int SeededRandom::next() {
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<int>(state_ >> 33);
}

}  // namespace velmora
