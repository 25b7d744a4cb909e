#include <algorithm>
#include <string_view>

#include "console/layout.h"
#include "phrases/expand.h"
#include "phrases/wrap.h"
#include "room/transcript.h"

namespace velmora {
namespace {

inline constexpr int kWhisperToneHz = 1100;
inline constexpr int kWhisperToneMs = 40;
// Whispers always show node 99, whoever the local user is.
inline constexpr int kWhisperNode = 99;

const RosterEntry& entry(int index) {
  return kRoster[static_cast<std::size_t>(index)];
}

std::string head(int index) {
  return start_line(index, entry(index).alias);
}

// The message is capped by the phrase engine so that the line is at most 511 characters before its
// row breaks; the breaks are written too, so a line is never cut.
void append_message(Chat& chat, std::string& line, int index) {
  render_level_message(line, chat.levels.current[static_cast<std::size_t>(index)], chat.db, chat.random,
                       chat.console.columns());
}

// A notice's text keeps the message column as a message does (it fits one row on 80 columns).
void append_notice(Chat& chat, std::string& line, TextFormat format, int index) {
  std::string notice = format_text(format, {entry(index).full_name});
  wrap_message(notice, chat.console.columns());
  line += notice;
}

}  // namespace

void print_say_line(Chat& chat, int index) {
  std::string line = head(index);
  format_target_tag(chat, line, index);
  append_message(chat, line, index);
  chat.console.write_text("%s\r\n", line);
}

void print_whisper_line(Chat& chat, int index) {
  chat.console.speaker_tone(kWhisperToneHz);
  chat.console.pause_ms(kWhisperToneMs);
  chat.console.speaker_tone(0);
  std::string line = head(index);
  format_private_tag(line, kWhisperNode);
  append_message(chat, line, index);
  chat.console.write_text("%s\r\n", line);
}

void print_join_notice(Chat& chat, int index) {
  std::string line = head(index);
  format_notice_tag(line);
  append_notice(chat, line, "%s - TULI KESKUSTELUUN KLO 6:66", index);
  chat.console.write_text("%s\r\n", line);
}

void print_leave_notice(Chat& chat, int index) {
  std::string line = head(index);
  format_notice_tag(line);
  append_notice(chat, line, "%s - L\x8eHTI KESKUSTELUSTA KLO 6:66", index);
  chat.console.write_text("%s\r\n", line);
}

void clear_row(Console& console) {
  // A row of spaces (80 on 80 columns) wraps to the next row (scrolling at the bottom); the move brings
  // the cursor back.
  console.write_text("%s", std::string(static_cast<std::size_t>(layout_width(console.columns())), ' '));
  console.move_cursor(1, console.cursor_row() - 1);
}

void print_narrow_window_notice(Console& console) {
  const auto columns = static_cast<std::size_t>(console.columns());
  if (columns >= kLeastLayoutColumns) return;
  // Broken at spaces into rows that fit, none starting with the space it broke at.
  std::string row;
  for (std::string_view rest = "Ikkuna on liian kapea: rivit katkeavat."; !rest.empty();) {
    const std::string_view word = rest.substr(0, rest.find(' '));
    rest.remove_prefix(std::min(word.size() + 1, rest.size()));
    if (!row.empty() && row.size() + 1 + word.size() > columns) {
      console.write_text("%s\r\n", row);
      row.clear();
    }
    if (!row.empty()) row += ' ';
    row += word;
  }
  console.write_text("%s\r\n", row);
}

}  // namespace velmora
