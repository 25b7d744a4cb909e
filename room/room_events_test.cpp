/*
 * Runs single room events on a chat with scripted draws and a memory console, and checks what each
 * leaves behind: the row, the cursor, the attribute, the number of users, the tones and the draws
 * used up. A second test pins the mapping from slot to kind. Both go through the event table in
 * room_events.cpp, so a change of its slots shows here.
 */
#include "room/room_events.h"

#include <gtest/gtest.h>

#include "room/room_test_support.h"
#include "room/roster.h"
#include "text/scripted_random_test_support.h"

namespace velmora {
namespace {

using room_test::head;

struct EventCase {
  const char* name;
  int slot;
  std::vector<int> present;
  std::vector<int> draws_after_slot;  // the event's own draws
  std::string row;                    // what the event writes on the cursor's row
  int attr;
  int count_after;
  bool beeps;
};

TEST(RoomEvents, EachKindActsOrIsBlockedByTheRoom) {
  const std::string leave = " - L\x8EHTI KESKUSTELUSTA KLO 6:66";
  const std::string join = " - TULI KESKUSTELUUN KLO 6:66";
  std::vector<int> everybody;
  for (int i = 0; i < kRosterSize; ++i) everybody.push_back(i);
  // Leave with users 3 and 8 present and a draw of 1 gives 1 % 2 = 1, the second arrival, user 8.
  // Join draws 3, which is present, and then 5, which it adds.
  const EventCase cases[] = {
      {"say",
       3,
       {3},
       {0, 0},
       head(3, "   : ") + "taso " + std::to_string(kRoster[3].base_level),
       10,
       1,
       false},
      {"say to node 1",
       6,
       {3},
       {0, 1},
       head(3, "  1: ") + "taso " + std::to_string(kRoster[3].base_level),
       10,
       1,
       false},
      {"leave", 7, {3, 8}, {1}, head(8, "   ! ") + kRoster[8].full_name + leave, 12, 1, false},
      {"join", 8, {3}, {3, 5}, head(5, "   ! ") + kRoster[5].full_name + join, 12, 2, false},
      {"whisper",
       9,
       {3},
       {0},
       head(3, " 99> ") + "taso " + std::to_string(kRoster[3].base_level),
       15,
       1,
       true},
      {"say in an empty room", 0, {}, {}, "", 10, 0, false},
      {"leave from an empty room", 7, {}, {}, "", 12, 0, false},
      {"whisper in an empty room", 9, {}, {}, "", 15, 0, false},
      {"join a full room", 8, everybody, {}, "", 12, 50, false},
  };
  for (const EventCase& c : cases) {
    std::vector<int> script{c.slot};
    script.insert(script.end(), c.draws_after_slot.begin(), c.draws_after_slot.end());
    room_test::TestChat t(script, c.present);  // the cursor on row 10
    Chat& chat = t.chat;
    const MemoryConsole& console = t.console;
    const ScriptedRandom& random = t.random;

    ASSERT_TRUE(run_room_event(chat, {0, "Tk"})) << c.name;
    // An event the room blocks uses up the slot's draw and no other.
    EXPECT_EQ(random.draws(), script.size()) << c.name;
    EXPECT_EQ(t.row(10), c.row) << c.name;
    EXPECT_EQ(console.screen().cursor_row(), c.row.empty() ? 10 : 11) << c.name;
    // The attribute changes even when the event is blocked: a join to a full room still leaves 12.
    EXPECT_EQ(t.console.text_attr(), c.attr) << c.name;
    EXPECT_EQ(chat.room.count, c.count_after) << c.name;
    EXPECT_EQ(console.tones().size(), c.beeps ? 2u : 0u) << c.name;
    // The room's internal error would write its message here.
    EXPECT_EQ(t.sink.out.str(), "") << c.name;
  }
}

TEST(RoomEvents, EventTable) {
  const EventKind expected[10] = {EventKind::kSay,  EventKind::kSay,    EventKind::kSay, EventKind::kSay,
                                  EventKind::kSay,  EventKind::kSay,    EventKind::kSay, EventKind::kLeave,
                                  EventKind::kJoin, EventKind::kWhisper};
  for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(event_for_slot(slot), expected[slot]) << slot;
}

}  // namespace
}  // namespace velmora
