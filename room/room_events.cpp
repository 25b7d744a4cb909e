#include "room/room_events.h"

#include <array>

#include "console/colours.h"
#include "room/answers.h"
#include "room/transcript.h"

namespace velmora {
namespace {

inline constexpr int kEventSlots = 10;

bool anybody_present(const Room& room) {
  return room.count >= 1;
}
bool room_for_one_more(const Room& room) {
  return room.count < kRosterSize;
}

// An event's own draws and line, once its guard lets it act. False on the room's internal error.
bool say(Chat& chat, EventMoment at) {
  const int speaker = random_present_user(chat.room, chat.random);
  const SaidLine said = print_say_line(chat, speaker);
  plan_thread_answer(chat, speaker, said.target, said.message, 1, at.now_ms);
  return true;
}
bool leave(Chat& chat, EventMoment) {
  const int user = random_present_user(chat.room, chat.random);
  print_leave_notice(chat, user);  // written while the user is still present
  return remove_user(chat.room, user, chat.streams);
}
bool join(Chat& chat, EventMoment) {
  add_random_user(chat.room, chat.random);
  print_join_notice(chat, chat.room.present[static_cast<std::size_t>(chat.room.count - 1)]);
  return true;
}
bool whisper(Chat& chat, EventMoment at) {
  print_whisper_line(chat, random_present_user(chat.room, chat.random), at.alias);
  return true;
}

struct RoomEvent {
  EventKind kind;
  int last_slot;  // the kind's slots run from the slot after the previous row's last
  int attr;       // set whether or not the event acts
  bool (*acts)(const Room& room);
  bool (*carry_out)(Chat& chat, EventMoment at);
};

constexpr std::array<RoomEvent, 4> kEventTable = {{
    {EventKind::kSay, 6, kAttrLightGreen, anybody_present, say},
    {EventKind::kLeave, 7, kAttrLightRed, anybody_present, leave},
    {EventKind::kJoin, 8, kAttrLightRed, room_for_one_more, join},
    {EventKind::kWhisper, 9, kAttrWhite, anybody_present, whisper},
}};
static_assert(kEventTable.back().last_slot == kEventSlots - 1);

const RoomEvent& event_in_slot(int slot) {
  for (const RoomEvent& event : kEventTable)
    if (slot <= event.last_slot) return event;
  return kEventTable.back();
}

}  // namespace

EventKind event_for_slot(int slot) {
  return event_in_slot(slot).kind;
}

bool run_room_event(Chat& chat, EventMoment at) {
  const RoomEvent& event = event_in_slot(chat.random.next() % kEventSlots);
  chat.console.set_text_attr(event.attr);
  if (!event.acts(chat.room)) return true;
  clear_row(chat.console);
  return event.carry_out(chat, at);
}

}  // namespace velmora
