// The room events that the chat loop draws from its event table.
#pragma once

#include "room/chat.h"

namespace velmora {

enum EventKind { EVENT_SAY = 0, EVENT_LEAVE = 1, EVENT_JOIN = 2, EVENT_WHISPER = 3 };

// rand() % 10 picks a slot: 0-6 say, 7 leave, 8 join, 9 whisper.
EventKind event_for_slot(int slot);

// Draws one event and carries it out when the room allows it. False on the room's internal error.
[[nodiscard]] bool run_room_event(Chat& chat);

}  // namespace velmora
