// What the room's procedures work on: the console, the streams, the random source, the phrases,
// the room, the current chat levels, the answers waiting and how the room waits within a pass.
#pragma once

#include <functional>

#include "console/console.h"
#include "console/streams.h"
#include "phrases/phrase_database.h"
#include "room/answer_queue.h"
#include "room/levels.h"
#include "room/room.h"
#include "text/random.h"

namespace velmora {

struct Chat {
  Console& console;
  Streams& streams;
  Random& random;
  const PhraseDatabase& db;
  Room room;
  Levels levels;
  Answers answers{};
  // How the room waits within a pass (a whisper's tone): the chat loop draws the keys typed
  // meanwhile, as in its own pauses. Unset, the console pauses.
  std::function<void(int ms)> pause_within_pass{};
};

}  // namespace velmora
