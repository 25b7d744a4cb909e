// Bytes the terminal is sent per present, for the presents the chat makes most: an idle pass, a
// typed character on the input line, and a new transcript line with its scroll.
#include <cstdio>
#include <string>

#include "console/screen.h"
#include "terminal/renderer.h"
#include "text/cp437.h"

namespace {

using velmora::Renderer;
using velmora::Screen;

constexpr const char* kInputHead = "(101)TK   : ";

// A chat in its steady state: the screen full of transcript lines, the input line on the bottom row.
struct Chat {
  Screen screen{25, 7};
  Renderer renderer{velmora::RenderOptions{}};
  std::string typed;

  Chat() {
    screen.clear();
    for (int i = 0; i < 30; ++i) {
      screen.set_attr(10);
      screen.write("( 12) Kalle    : rivi " + std::to_string(i) + " ja vähän tekstiä perään\r\n");
    }
    pass();
    pass();
  }
  void draw_input_line() {
    screen.set_attr(11);
    screen.move_cursor(1, screen.cursor_row());
    screen.write(kInputHead + typed);
  }
  // One pass of the chat loop: the input line redrawn, the cursor shown for the pause (the present),
  // then hidden and taken back to column 1.
  std::size_t pass() {
    draw_input_line();
    const std::size_t bytes = renderer.frame(screen, true, false).size();
    screen.move_cursor(1, screen.cursor_row());
    return bytes;
  }
  // A room event's line: the input row blanked, the line written with its line end.
  void transcript_line(const std::string& line) {
    screen.set_attr(10);
    screen.write("\r" + std::string(79, ' ') + "\r");
    screen.write(line + "\r\n");
  }
};

}  // namespace

int main() {
  Chat chat;
  const std::size_t idle = chat.pass();

  chat.typed += 'h';
  const std::size_t typed = chat.pass();

  // 60 characters, two of them outside ASCII, as a generated Finnish line has.
  const std::string line = "( 17) Liisa    : no nyt on kyll\x84 hyv\x84 meininki t\x84\x84ll\x84 taas!!";
  std::size_t line_utf8 = 0;
  for (char c : line) line_utf8 += velmora::cp437_glyph_utf8(static_cast<unsigned char>(c)).size();
  chat.transcript_line(line);
  const std::size_t with_scroll = chat.renderer.frame(chat.screen, true, false).size();
  chat.draw_input_line();
  const std::size_t input_again = chat.renderer.frame(chat.screen, true, false).size();
  chat.screen.move_cursor(1, chat.screen.cursor_row());

  Chat whole;
  whole.transcript_line(line);
  const std::size_t whole_pass = whole.pass();

  std::printf("idle pass:                          %zu bytes (must be 0)\n", idle);
  std::printf("typed character on the input line:  %zu bytes\n", typed);
  std::printf("60-character line with its scroll:  %zu bytes (goal: at most %zu + 40 = %zu) %s\n",
              with_scroll, line_utf8, line_utf8 + 40, with_scroll <= line_utf8 + 40 ? "met" : "MISSED");
  std::printf("  then the input line drawn again:  %zu bytes\n", input_again);
  std::printf("  the whole pass in one present:    %zu bytes\n", whole_pass);
  std::printf("(the line is %zu characters, %zu bytes of UTF-8)\n", line.size(), line_utf8);
  return idle == 0 ? 0 : 1;
}
