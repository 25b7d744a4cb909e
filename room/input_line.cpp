#include "room/input_line.h"

#include <algorithm>

#include "console/layout.h"
#include "phrases/wrap.h"
#include "room/transcript.h"

namespace velmora {
namespace {

std::string head(int index, std::string_view alias, std::string_view tag) {
  std::string line = start_line(index, alias);
  line += tag;
  return line;
}

}  // namespace

void draw_input_line(Console& console, Streams& streams, int index, std::string_view alias,
                     std::string_view tag, std::string_view text) {
  // The row stops short of the terminal's last column, where the cursor stands after the text: 79
  // columns on 80. Drawing in the last column would wrap the cursor onto the next row.
  const std::size_t width = static_cast<std::size_t>(std::max(console.columns() - 1, 0));
  std::string line = head(index, alias, tag);
  // The newest characters of the text, as many as fit: at most a message row less the cursor's column
  // (61 on 80 columns), fewer after a longer alias or tag. On a window too narrow for the head, the
  // head's end gives way to the newest character.
  const std::size_t room = line.size() < width ? width - line.size() : std::min<std::size_t>(width, 1);
  const std::size_t shown = std::min({text.size(), message_width(console.columns()) - 1, room});
  line.resize(std::min(line.size(), width - shown));
  line += text.substr(text.size() - shown);

  console.write_text("\r%s", line);
  // Filled from where the cursor stands: a bell in the text draws nothing, yet counts as a column.
  while (console.cursor_column() <= static_cast<int>(width)) console.put_char(' ');
  console.move_cursor(static_cast<int>(line.size()) + 1, console.cursor_row());
  streams.flush_out();
}

void echo_user_line(Console& console, int index, std::string_view alias, std::string_view tag,
                    std::string text) {
  std::string line = head(index, alias, tag);
  wrap_message(text, console.columns());
  line += text;
  console.write_text("%s\r\n", line);
}

}  // namespace velmora
