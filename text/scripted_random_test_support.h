// A random source for tests that hands out given values, so the order of draws is pinned.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "text/random.h"

namespace velmora {

// For tests: hands out the given values in order, then `then` for ever, and counts the draws.
class ScriptedRandom : public Random {
 public:
  explicit ScriptedRandom(std::vector<int> values, int then = 0) : values_(std::move(values)), then_(then) {}
  int next() override;
  std::size_t draws() const { return draws_; }

 private:
  std::vector<int> values_;
  int then_;
  std::size_t draws_ = 0;
};

}  // namespace velmora
