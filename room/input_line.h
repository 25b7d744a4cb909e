// The local user's input line: its editing, its drawing, and the echo of an entered line.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/streams.h"

namespace velmora {

inline constexpr std::size_t kMaxInputLine = 511;

// The line being typed, code page 437: one byte a character, so the cursor never stands inside a
// letter. The cursor is before the character at `cursor` (after the last at text.size()); `view` is
// the first character the input row shows, kept by draw_input_line.
struct InputLine {
  std::string text;
  std::size_t cursor = 0;
  std::size_t view = 0;
};

// A typed character goes in at the cursor, which moves past it; refused (false) when the line is full.
bool insert_at_cursor(InputLine& line, char c);
// Backspace: removes the character before the cursor.
void erase_before_cursor(InputLine& line);
// Left, Right, Home, End, Delete and the word keys (their scan codes): Ctrl-Left and Alt-b to the start
// of the word before the cursor, Ctrl-Right and Alt-f past the end of the next one, Alt-Backspace
// deletes the word before it. A word is a run of characters other than spaces. Any other scan code
// changes nothing.
void edit_input_line(InputLine& line, int scan);

// Rewrites the cursor's row from column 1 with the head and the part of the text around the cursor,
// blanks the rest of the row and leaves the cursor on the line's cursor position. The view moves
// only as far as the cursor needs: at the end the newest characters show. The row never reaches the
// terminal's last column, so the cursor is always in view.
void draw_input_line(Console& console, Streams& streams, int index, std::string_view alias,
                     std::string_view tag, InputLine& input);
// Writes the head and the text wrapped for the terminal's width, then a line end.
void echo_user_line(Console& console, int index, std::string_view alias, std::string_view tag,
                    std::string text);
}  // namespace velmora
