#include "console/layout.h"
#include "room/transcript.h"
#include "text/text_format.h"

namespace velmora {

void format_node_tag(std::string& line, int index) {
  const int node = index + 1;
  if (node >= 1 && node <= 9) {
    line += format_text("( %d) ", {node});
  } else if (node >= 10 && node <= 99) {
    line += format_text("(%d) ", {node});
  } else if (node >= 100 && node <= 999) {
    line += format_text("(%d)", {node});
  }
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
  if (target == 0) {
    line += "   : ";
  } else if (target <= 9) {
    line += format_text("  %d: ", {target});
  } else if (target <= 99) {
    line += format_text(" %d: ", {target});
  } else if (target <= 999) {
    line += format_text("%d: ", {target});
  }
}

void format_private_tag(std::string& line, int node) {
  if (node <= 9) {
    line += format_text("  %d> ", {node});
  } else if (node <= 99) {
    line += format_text(" %d> ", {node});
  } else if (node <= 999) {
    line += format_text("%d> ", {node});
  }
}

void format_notice_tag(std::string& line) {
  line += "   ! ";
}

}  // namespace velmora
