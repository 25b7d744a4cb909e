/*
 * Keeps the present users in the first `count` places of a fixed array; whatever lies beyond is
 * left over, so searches and draws stop at `count`.
 */
#include "room/room.h"

#include <algorithm>

#include "text/text_format.h"

namespace velmora {

bool is_present(const Room& room, int index) {
  const auto end = room.present.begin() + room.count;
  return std::find(room.present.begin(), end, index) != end;
}

std::optional<int> present_user_of(const Room& room, std::int64_t node) {
  // Checked on the 64-bit value, so that narrowing to int cannot turn a huge node into a valid
  // index.
  if (node < 1 || node > kRosterSize) return std::nullopt;
  const int user = static_cast<int>(node - 1);
  if (!is_present(room, user)) return std::nullopt;
  return user;
}

int random_present_user(const Room& room, Random& random) {
  return room.present[static_cast<std::size_t>(random.next() % room.count)];
}

void add_random_user(Room& room, Random& random) {
  int index = 0;
  // Would never end with the whole roster present.
  do {
    index = random.next() % kRosterSize;
  } while (is_present(room, index));
  room.present[static_cast<std::size_t>(room.count)] = static_cast<std::uint8_t>(index);
  ++room.count;
}

bool remove_user(Room& room, int index, Streams& streams) {
  const auto end = room.present.begin() + room.count;
  const auto at = std::find(room.present.begin(), end, index);
  if (at == end) {
    streams.write_out(format_text("This shouldn't happen! User %d", {index}));
    return false;
  }
  // Closes the gap by moving later arrivals one place forward.
  std::copy(at + 1, end, at);
  --room.count;
  return true;
}

}  // namespace velmora
