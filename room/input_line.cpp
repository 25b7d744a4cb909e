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
  std::string line = head(index, alias, tag);
  // The last characters of the text, as many as fit: 61 with the usual 18-column head, fewer after a
  // longer alias or tag.
  const std::size_t room = kInputColumns - std::min(line.size(), kInputColumns);
  const std::size_t shown = std::min({text.size(), kShownInput, room});
  line += text.substr(text.size() - shown);
  if (line.size() > kInputColumns) line.resize(kInputColumns);

  console.write_text("\r%s", line);
  // Filled from where the cursor stands: a bell in the text draws nothing, yet counts as a column.
  while (console.cursor_column() <= static_cast<int>(kInputColumns)) console.put_char(' ');
  console.move_cursor(static_cast<int>(line.size()) + 1, console.cursor_row());
  streams.flush_out();
}

void echo_user_line(Console& console, int index, std::string_view alias, std::string_view tag,
                    std::string text) {
  std::string line = head(index, alias, tag);
  wrap_message(text);
  line += text;
  console.write_text("%s\r\n", line);
}

}  // namespace velmora
