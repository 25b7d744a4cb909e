// The answers waiting to be written, the random source they are planned from, and the partner of
// the local user's conversation.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "text/random.h"

namespace velmora {

// Of the answers to the local user at most so many wait (a further one drops the oldest); of those
// between virtual users at most so many (no further one is planned).
inline constexpr std::size_t kMostWaitingAnswers = 3;
inline constexpr std::size_t kMostWaitingThreadAnswers = 2;

struct Answer {
  int user;             // the roster index of who answers
  int to;               // the roster index of whom it answers, or kLocalUser
  bool whisper;         // a whisper line; otherwise a say line addressed to `to`'s node
  int thread_line;      // between virtual users: the answer's place in its thread (the room's line is 1)
  std::string message;  // expanded, wrapped when it is written
  std::int64_t due_ms;  // room time
};

// The user who last answered the local user, and until when (room time) they stay in the
// conversation.
struct Partner {
  int user;
  std::int64_t until_ms;
};

// The answers waiting, oldest first, and their random source: apart from the room's, so that the
// room's own events take the same draws whether or not the user types.
struct Answers {
  SeededRandom random{0};
  std::deque<Answer> waiting;
  std::optional<Partner> partner;
};

}  // namespace velmora
