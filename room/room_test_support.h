// A chat on a memory console for the room's tests: scripted draws, a small phrase database.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/memory_console_test_support.h"
#include "console/stream_sink_test_support.h"
#include "phrases/phrase_test_support.h"
#include "room/chat.h"
#include "room/roster.h"
#include "text/scripted_random_test_support.h"

namespace velmora::room_test {

inline constexpr std::string_view kLevelSixTemplate = "kuusi @A@ ja @A@";

// Reply categories for the answers' tests: greetings, thanks with a prefix, PÄIVÄÄ in capitals, one
// with no lines, and the fallback; five categories.
inline const std::string kReplyCategories =
    "?MOI HEI TERVE=1\nmoi @?@\n?KIIT*=1\nole hyv\x84\n?P\x8EIV\x8E\x8E=1\np\x84iv\x84\x84 @?@\n?KUKA=0\n"
    "?*=1\nniinp\x84 niin\n";

// Category 0 holds the ten level templates "taso N" but for level 6's; category A the lines x, y, z;
// then `more` categories.
inline PhraseDatabase phrases(std::string_view level_six_template = kLevelSixTemplate, int more = 0,
                              std::string_view more_categories = "") {
  std::string file = "KATEGORIAT=" + std::to_string(2 + more) + "\nTASOT=10\n";
  for (int level = 0; level < 10; ++level)
    file += (level == 6 ? std::string(level_six_template) : "taso " + std::to_string(level)) + "\n";
  return phrase_test::load_valid(file + "A=3\nx\ny\nz\n" + std::string(more_categories));
}

// The same with the reply categories.
inline PhraseDatabase reply_phrases() {
  return phrases(kLevelSixTemplate, 5, kReplyCategories);
}

// A room holding these users, in this order of arrival.
inline Room room_of(const std::vector<int>& indexes) {
  Room room;
  for (int index : indexes)
    room.present[static_cast<std::size_t>(room.count++)] = static_cast<std::uint8_t>(index);
  return room;
}

// The head of roster user `index` as a line of the room shows it, written out by hand: node tag,
// alias field, then `tag`.
inline std::string head(int index, std::string_view tag) {
  std::string alias(kRoster[static_cast<std::size_t>(index)].alias);
  alias.resize(std::max<std::size_t>(alias.size(), 8), ' ');
  const int node = index + 1;
  return (node < 10 ? "( " : "(") + std::to_string(node) + ") " + alias + std::string(tag);
}

inline std::string trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

struct TestChat {
  explicit TestChat(std::vector<int> draws, std::vector<int> present = {},
                    std::string_view level_six_template = kLevelSixTemplate)
      : TestChat(std::move(draws), std::move(present), phrases(level_six_template)) {}
  TestChat(std::vector<int> draws, std::vector<int> present, PhraseDatabase phrases)
      : random(std::move(draws)), db(std::move(phrases)) {
    chat.room = room_of(present);
    apply_level_offset(chat.levels, 0);
    console.move_cursor(1, 10);
  }
  std::string row(int r) const { return trimmed(console.screen().row_text(r)); }

  MemoryConsole console;
  test::StreamSink sink{console};
  ScriptedRandom random;
  PhraseDatabase db;
  Chat chat{console, sink.streams, random, db, Room{}, Levels{}};
};

}  // namespace velmora::room_test
