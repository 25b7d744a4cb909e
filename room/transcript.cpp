#include "room/transcript.h"

#include <algorithm>
#include <string_view>

#include "console/layout.h"
#include "phrases/expand.h"
#include "phrases/line_layout.h"
#include "phrases/reply_category.h"
#include "phrases/wrap.h"
#include "room/address.h"
#include "text/decimal.h"

namespace velmora {
namespace {

inline constexpr int kWhisperToneHz = 1100;
inline constexpr int kWhisperToneMs = 40;
// Whispers always show node 99, whoever the local user is.
inline constexpr int kWhisperNode = 99;

void sound_whisper_tone(Chat& chat) {
  chat.console.speaker_tone(kWhisperToneHz);
  if (chat.pause_within_pass) {
    chat.pause_within_pass(kWhisperToneMs);
  } else {
    chat.console.pause_ms(kWhisperToneMs);
  }
  chat.console.speaker_tone(0);
}

const RosterEntry& entry(int index) {
  return kRoster[static_cast<std::size_t>(index)];
}

std::string head(int index) {
  return start_line(index, entry(index).alias);
}

// A whisper's tone, then its head: node tag, alias field, the private tag of node 99.
std::string whisper_head(Chat& chat, int index) {
  sound_whisper_tone(chat);
  std::string line = head(index);
  format_private_tag(line, kWhisperNode);
  return line;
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

void format_node_tag(std::string& line, int index) {
  const int node = index + 1;
  if (node < 1 || node > 999) return;
  line += "(" + right_aligned(node, 2) + ")";
  if (node <= 99) line += ' ';  // five columns for one, two or three digits
}

void format_alias_field(std::string& line, std::string_view alias) {
  line += alias;
  if (alias.size() < kAliasColumns) line.append(kAliasColumns - alias.size(), ' ');
}

int format_target_tag(Chat& chat, std::string& line, int speaker) {
  // Redrawn while it names the speaker; with anybody present the other values keep this finite.
  int target = 0;
  do {
    target = chat.random.next() % (chat.room.count + 1);
  } while (target == speaker + 1);
  if (target <= 999) line += address_tag({target, false});
  return target;
}

void format_private_tag(std::string& line, int node) {
  if (node <= 999) line += right_aligned(node, 3) + "> ";
}

void format_notice_tag(std::string& line) {
  line += "   ! ";
}

std::string start_line(int index, std::string_view alias) {
  std::string line;
  line.reserve(kMaxLine + 1);  // the line buffer of 512 bytes
  format_node_tag(line, index);
  format_alias_field(line, alias);
  return line;
}

SaidLine print_say_line(Chat& chat, int index) {
  std::string line = head(index);
  SaidLine said{format_target_tag(chat, line, index), {}};
  expand_level_message(said.message, chat.levels.current[static_cast<std::size_t>(index)], chat.db,
                       chat.random);
  append_wrapped(line, said.message, chat.console.columns());
  chat.console.write_text("%s\r\n", line);
  return said;
}

void print_whisper_line(Chat& chat, int index, std::string_view alias) {
  std::string line = whisper_head(chat, index);
  const Category* whispers = find_whisper_category(chat.db);
  if (whispers != nullptr && !whispers->lines.empty()) {
    render_reply_message(line, *whispers, alias, chat.db, chat.random, chat.console.columns());
  } else {
    append_message(chat, line, index);
  }
  chat.console.write_text("%s\r\n", line);
}

void print_answer(Chat& chat, int index, Address to, std::string message) {
  std::string line = to.whisper ? whisper_head(chat, index) : head(index) + address_tag(to);
  append_wrapped(line, std::move(message), chat.console.columns());
  chat.console.write_text("%s\r\n", line);
}

// Every notice says KLO 6:66, an hour no clock shows: the room reads no clock, and the impossible
// time is how its notices have always looked, not a typo.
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

}  // namespace velmora
