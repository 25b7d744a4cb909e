/*
 * Steps a seeded congruential state, or replays a list of draws.
 */
#include "console/random.h"

namespace velmora {

int SeededRandom::next() {
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<int>(state_ >> 33);
}

int ScriptedRandom::next() {
  // Once the list is spent, then_ answers.
  const int value = draws_ < values_.size() ? values_[draws_] : then_;
  ++draws_;
  return value;
}

}  // namespace velmora
