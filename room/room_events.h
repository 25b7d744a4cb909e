// The room's events: the chat loop runs one, drawn from the event table, every 50th pass.
#pragma once

#include <cstdint>
#include <string_view>

#include "room/chat.h"

namespace velmora {

enum class EventKind { kSay, kLeave, kJoin, kWhisper };

// rand() % 10 picks a slot: 0-6 say, 7 leave, 8 join, 9 whisper.
EventKind event_for_slot(int slot);

// When an event runs, in room time, and the local user's alias as it stands then.
struct EventMoment {
  std::int64_t now_ms;
  std::string_view alias;
};

// Draws one event and carries it out when the room allows it; a say line may start a thread of
// answers. False on the room's internal error.
[[nodiscard]] bool run_room_event(Chat& chat, EventMoment at);

}  // namespace velmora
