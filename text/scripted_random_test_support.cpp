/*
 * Replays scripted draws, with one counter as both index and tally.
 */
#include "text/scripted_random_test_support.h"

namespace velmora {

int ScriptedRandom::next() {
  const int value = draws_ < values_.size() ? values_[draws_] : then_;
  // Advances past the list's end too, so draws() includes fallback draws.
  ++draws_;
  return value;
}

}  // namespace velmora
