/*
 * Draws a slot from 0 to 9, maps it to one of four events and carries that out. Say, leave and
 * whisper need somebody present, join needs a free place; otherwise the draw is spent and the text
 * colour set, but no row is printed.
 */
#include "driver/room_events.h"

#include "console/colours.h"
#include "room/transcript.h"

namespace velmora {
namespace {

int random_present_user(Chat& chat) {
  // The modulo needs a count of at least 1, which the callers check through anybody.
  return chat.room.present[chat.random.next() % chat.room.count];
}

}  // namespace

EventKind event_for_slot(int slot) {
  if (slot <= 6) return EVENT_SAY;
  if (slot == 7) return EVENT_LEAVE;
  if (slot == 8) return EVENT_JOIN;
  return EVENT_WHISPER;
}

bool run_room_event(Chat& chat) {
  Console& console = chat.console;
  const bool anybody = chat.room.count >= 1;
  switch (event_for_slot(chat.random.next() % 10)) {
    case EVENT_SAY:
      console.set_text_attr(kAttrLightGreen);
      if (anybody) {
        clear_row(console);
        print_say_line(chat, random_present_user(chat));
      }
      break;
    case EVENT_LEAVE:
      console.set_text_attr(kAttrLightRed);
      if (anybody) {
        clear_row(console);
        const int user = random_present_user(chat);
        print_leave_notice(chat, user);
        if (!remove_user(chat.room, user, chat.streams)) return false;
      }
      break;
    case EVENT_JOIN:
      console.set_text_attr(kAttrLightRed);
      if (chat.room.count < kRosterSize) {
        clear_row(console);
        add_random_user(chat.room, chat.random);
        // Relies on add_random_user having put the newcomer last in present.
        print_join_notice(chat, chat.room.present[chat.room.count - 1]);
      }
      break;
    case EVENT_WHISPER:
      console.set_text_attr(kAttrWhite);
      if (anybody) {
        clear_row(console);
        print_whisper_line(chat, random_present_user(chat));
      }
      break;
  }
  return true;
}

}  // namespace velmora
