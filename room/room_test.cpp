/*
 * Checks the room's bookkeeping: adding by redraw, removal that keeps arrival order, the error for
 * an absent user, and the step from node to user. Rooms are built by hand and draws are scripted,
 * so the results are exact. Comparisons of whole rooms go through a helper that leaves out the
 * unused places of the array.
 */
#include "room/room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "console/memory_console_test_support.h"
#include "console/stream_sink_test_support.h"
#include "room/room_test_support.h"
#include "text/scripted_random_test_support.h"

namespace velmora {
namespace {

using room_test::room_of;

std::vector<int> present(const Room& room) {
  return {room.present.begin(), room.present.begin() + room.count};
}

TEST(Room, AddRandomUserRedrawsUntilAnAbsentIndex) {
  Room room = room_of({3, 7});
  // 53 % 50 is 3: present, as is 7; 12 is not.
  ScriptedRandom random({7, 53, 12, 40});
  add_random_user(room, random);
  EXPECT_EQ(present(room), (std::vector<int>{3, 7, 12}));
  // Drawing stops at the first absent index, so the 40 is left.
  EXPECT_EQ(random.draws(), 3u);
}

TEST(Room, AddRandomUserFillsTheLastPlace) {
  std::vector<int> all;
  for (int i = 0; i < kRosterSize; ++i)
    if (i != 31) all.push_back(i);
  Room room = room_of(all);
  ASSERT_EQ(room.count, 49);
  // Every present index comes up first; only 31 is taken.
  std::vector<int> draws = all;
  draws.push_back(31);
  ScriptedRandom random(draws);
  add_random_user(room, random);
  EXPECT_EQ(room.count, 50);
  std::vector<int> sorted = present(room);
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < kRosterSize; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
  // The newcomer is appended in the last place, not sorted in.
  EXPECT_EQ(room.present[49], 31);
}

struct RemoveCase {
  const char* name;
  int index;
  std::vector<int> want;
};

TEST(Room, RemoveUserKeepsArrivalOrder) {
  // Closing the gap moves three users, one user or none.
  const RemoveCase cases[] = {
      {"first", 9, {4, 0, 30}},
      {"middle", 0, {9, 4, 30}},
      {"last", 30, {9, 4, 0}},
  };
  for (const RemoveCase& c : cases) {
    Room room = room_of({9, 4, 0, 30});
    MemoryConsole console;
    test::StreamSink sink(console);
    EXPECT_TRUE(remove_user(room, c.index, sink.streams)) << c.name;
    EXPECT_EQ(present(room), c.want) << c.name;
    EXPECT_EQ(sink.out.str(), "") << c.name;
  }
}

TEST(Room, RemovingAnAbsentUserIsTheInternalError) {
  // One room is empty and one holds others; both must stay as they were.
  for (const std::vector<int>& before : {std::vector<int>{}, std::vector<int>{9, 4}}) {
    Room room = room_of(before);
    MemoryConsole console;
    test::StreamSink sink(console);
    EXPECT_FALSE(remove_user(room, 17, sink.streams));
    EXPECT_EQ(sink.out.str(), "This shouldn't happen! User 17");
    EXPECT_EQ(present(room), before);
  }
}

TEST(Room, PresentUserOfANode) {
  const Room room = room_of({9, 4, 49});
  // Node 1 is user 0, who is absent; the unused places of the array also hold 0, so a search past
  // `count` would find that user. 50 is the last node of the roster and 51 the first beyond it.
  const std::pair<std::int64_t, std::optional<int>> cases[] = {
      {10, 9},
      {5, 4},
      {50, 49},
      {1, std::nullopt},
      {0, std::nullopt},
      {-5, std::nullopt},
      {51, std::nullopt},
      {101, std::nullopt},
  };
  for (const auto& [node, user] : cases) EXPECT_EQ(present_user_of(room, node), user) << node;
}

}  // namespace
}  // namespace velmora
