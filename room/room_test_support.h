// A chat on a memory console for the room's tests: scripted draws, phrases built by hand.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "console/memory_console.h"
#include "room/chat.h"
#include "text/scripted_random.h"

namespace velmora::room_test {

// Category 0 holds the ten level templates "taso N", the one of level 6 with two macros of A.
inline PhraseDatabase phrases() {
  PhraseDatabase db;
  Category levels{"TASOT", 10, {}, 1, {}};
  for (int level = 0; level < 10; ++level) levels.lines.push_back("taso " + std::to_string(level));
  levels.lines[6] = "kuusi @A@ ja @A@";
  db.categories.push_back(levels);
  db.categories.push_back(Category{"A", 3, {"x", "y", "z"}, 12, {}});
  db.count = 2;
  return db;
}

inline std::string trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

struct TestChat {
  explicit TestChat(std::vector<int> draws, std::vector<int> present = {}) : random(std::move(draws)) {
    for (int index : present)
      chat.room.present[static_cast<std::size_t>(chat.room.count++)] = static_cast<std::uint8_t>(index);
    apply_level_offset(chat.levels, 0);
    console.move_cursor(1, 10);
  }
  std::string row(int r) const { return trimmed(console.screen().row_text(r)); }

  MemoryConsole console;
  std::istringstream in;
  std::ostringstream out;
  StandardStreams streams{console, false, false, in, out};
  ScriptedRandom random;
  PhraseDatabase db = phrases();
  Chat chat{console, streams, random, db, Room{}, Levels{}};
};

}  // namespace velmora::room_test
