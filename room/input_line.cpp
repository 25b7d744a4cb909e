#include "room/input_line.h"

#include <algorithm>

#include "phrases/line_layout.h"
#include "phrases/wrap.h"
#include "room/transcript.h"

namespace velmora {
namespace {

std::string head(int index, std::string_view alias, std::string_view tag) {
  std::string line = start_line(index, alias);
  line += tag;
  return line;
}

// The first character a row of `capacity` characters shows: where it was, moved just far enough
// that the cursor stands on a shown character (or just after the last one when it is at the end),
// and back while the text would not fill the row.
std::size_t view_start(const InputLine& line, std::size_t capacity) {
  const std::size_t size = line.text.size();
  const std::size_t seen_to = line.cursor < size ? line.cursor + 1 : line.cursor;
  const std::size_t lowest = seen_to > capacity ? seen_to - capacity : 0;
  const std::size_t highest = std::min(line.cursor, size > capacity ? size - capacity : 0);
  return std::min(std::max(line.view, lowest), highest);
}

// A word is a run of characters other than spaces.
std::size_t start_of_word_before(const std::string& text, std::size_t cursor) {
  while (cursor > 0 && text[cursor - 1] == ' ') --cursor;
  while (cursor > 0 && text[cursor - 1] != ' ') --cursor;
  return cursor;
}
std::size_t end_of_word_after(const std::string& text, std::size_t cursor) {
  while (cursor < text.size() && text[cursor] == ' ') ++cursor;
  while (cursor < text.size() && text[cursor] != ' ') ++cursor;
  return cursor;
}

}  // namespace

bool insert_at_cursor(InputLine& line, char c) {
  if (line.text.size() >= kMaxInputLine) return false;
  line.text.insert(line.cursor, 1, c);
  ++line.cursor;
  return true;
}

void erase_before_cursor(InputLine& line) {
  if (line.cursor > 0) line.text.erase(--line.cursor, 1);
}

void edit_input_line(InputLine& line, int scan) {
  switch (scan) {
    case kScanLeft:
      if (line.cursor > 0) --line.cursor;
      break;
    case kScanRight:
      if (line.cursor < line.text.size()) ++line.cursor;
      break;
    case kScanHome:
      line.cursor = 0;
      break;
    case kScanEnd:
      line.cursor = line.text.size();
      break;
    case kScanDelete:
      if (line.cursor < line.text.size()) line.text.erase(line.cursor, 1);
      break;
    case kScanCtrlLeft:
    case kScanAltB:
      line.cursor = start_of_word_before(line.text, line.cursor);
      break;
    case kScanCtrlRight:
    case kScanAltF:
      line.cursor = end_of_word_after(line.text, line.cursor);
      break;
    case kScanAltBackspace: {
      const std::size_t start = start_of_word_before(line.text, line.cursor);
      line.text.erase(start, line.cursor - start);
      line.cursor = start;
      break;
    }
    default:
      break;
  }
}

void draw_input_line(Console& console, Streams& streams, int index, std::string_view alias,
                     std::string_view tag, InputLine& input) {
  // The row stops short of the terminal's last column, where the cursor stands after the text: 79
  // columns on 80. Drawing in the last column would wrap the cursor onto the next row.
  const std::size_t width = static_cast<std::size_t>(std::max(console.columns() - 1, 0));
  std::string line = head(index, alias, tag);
  // As many characters of the text as fit: at most a message row less the cursor's column (61 on 80
  // columns), fewer after a longer alias or tag. On a window too narrow for the head, the head's end
  // gives way to the character at the cursor.
  const std::size_t room = line.size() < width ? width - line.size() : std::min<std::size_t>(width, 1);
  const std::size_t capacity = std::min(message_width(console.columns()) - 1, room);
  input.view = view_start(input, capacity);
  const std::size_t shown = std::min(capacity, input.text.size() - input.view);
  line.resize(std::min(line.size(), width - shown));
  const int cursor_column = static_cast<int>(line.size() + (input.cursor - input.view)) + 1;
  line += std::string_view(input.text).substr(input.view, shown);

  console.write_text("\r%s", line);
  // Filled from where the cursor stands: a bell in the text draws nothing, yet counts as a column.
  while (console.cursor_column() <= static_cast<int>(width)) console.put_char(' ');
  console.move_cursor(cursor_column, console.cursor_row());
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
