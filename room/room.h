// Who of the roster is in the room, in order of arrival.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "console/streams.h"
#include "room/roster.h"
#include "text/random.h"

namespace velmora {

struct Room {
  std::array<std::uint8_t, kRosterSize> present{};
  int count = 0;
};

bool is_present(const Room& room, int index);

// The user of a node (node - 1) while present; none for any other node.
std::optional<int> present_user_of(const Room& room, std::int64_t node);

// Draws rand() % 50 until an absent index comes up and appends it. The caller sees to it that fewer
// than 50 users are present.
void add_random_user(Room& room, Random& random);

// One of the present users, drawn as rand() % count. The caller sees to it that somebody is present.
int random_present_user(const Room& room, Random& random);

// Removes index, keeping the arrival order of the rest. For an absent index writes
// "This shouldn't happen! User %d" to standard output and returns false: the program must end with
// status 1.
[[nodiscard]] bool remove_user(Room& room, int index, Streams& streams);

}  // namespace velmora
