// The answers waiting to be written, and the random source they are planned from.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "text/random.h"

namespace velmora {

inline constexpr std::size_t kMostWaitingAnswers = 3;

struct Answer {
  int user;             // the roster index of who answers
  bool whisper;         // a whisper line; otherwise a say line addressed to the local user's node
  std::string message;  // expanded, wrapped when it is written
  std::int64_t due_ms;  // room time
};

// The answers waiting, oldest first, and their random source: apart from the room's, so that the
// room's own events take the same draws whether or not the user types.
struct Answers {
  SeededRandom random{0};
  std::deque<Answer> waiting;
};

}  // namespace velmora
