#include "console/layout.h"
#include "room/transcript.h"
#include "text/decimal.h"

namespace velmora {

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

void format_target_tag(Chat& chat, std::string& line, int speaker) {
  // Redrawn while it names the speaker; with anybody present the other values keep this finite.
  int target = 0;
  do {
    target = chat.random.next() % (chat.room.count + 1);
  } while (target == speaker + 1);
  if (target <= 999) line += address_tag(target, ':');
}

void format_private_tag(std::string& line, int node) {
  if (node <= 999) line += right_aligned(node, 3) + "> ";
}

std::string address_tag(std::int64_t node, char separator) {
  return (node == 0 ? std::string(3, ' ') : right_aligned(node, 3)) + separator + ' ';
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

}  // namespace velmora
