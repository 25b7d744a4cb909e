// The room's events: the chat loop runs one, drawn from the event table, every 50th pass.
#pragma once

#include "room/chat.h"

namespace velmora {

enum class EventKind { kSay, kLeave, kJoin, kWhisper };

// rand() % 10 picks a slot: 0-6 say, 7 leave, 8 join, 9 whisper.
EventKind event_for_slot(int slot);

// Draws one event and carries it out when the room allows it. False on the room's internal error.
[[nodiscard]] bool run_room_event(Chat& chat);

}  // namespace velmora
