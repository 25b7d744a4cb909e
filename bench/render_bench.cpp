// Bytes the terminal is sent per present, for the presents the chat makes most: an idle pass, a
// typed character on the input line, and a new transcript line with its scroll.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "console/screen.h"
#include "terminal/renderer.h"
#include "text/cp437.h"

// Every heap allocation of the program is counted, so a frame's allocations can be read off.
std::size_t g_allocations = 0;

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using velmora::Renderer;
using velmora::Screen;

constexpr const char* kInputHead = "(101)TK   : ";

// A chat in its steady state: the screen full of transcript lines, the input line on the bottom row.
struct Chat {
  Screen screen{25, 7};
  Renderer renderer;
  std::string typed;

  explicit Chat(const velmora::RenderOptions& options = {}) : renderer(options) {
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

// 60 characters, two of them outside ASCII, as a generated Finnish line has.
const std::string kLine = "( 17) Liisa    : no nyt on kyll\x84 hyv\x84 meininki t\x84\x84ll\x84 taas!!";

// Bytes of the presents the chat makes, on a terminal with or without background colour erase.
struct Bytes {
  std::size_t idle, typed, with_scroll, input_again, whole_pass, repaint, resumed, after_clear;
};

Bytes bytes_of(const velmora::RenderOptions& options) {
  Bytes b{};
  Chat chat(options);
  b.idle = chat.pass();
  chat.typed += 'h';
  b.typed = chat.pass();
  chat.transcript_line(kLine);
  b.with_scroll = chat.renderer.frame(chat.screen, true, false).size();
  chat.draw_input_line();
  b.input_again = chat.renderer.frame(chat.screen, true, false).size();
  chat.screen.move_cursor(1, chat.screen.cursor_row());

  Chat whole(options);
  whole.transcript_line(kLine);
  b.whole_pass = whole.pass();
  whole.renderer.invalidate();
  b.repaint = whole.pass();
  whole.screen.bring_cursor_row_to_bottom();
  whole.renderer.continue_from_cursor(whole.screen.rows() - 1);
  b.resumed = whole.pass();
  whole.screen.set_attr(10);
  whole.screen.clear();
  b.after_clear = whole.pass();
  return b;
}

}  // namespace

int main() {
  Chat chat;
  std::size_t line_utf8 = 0;
  for (char c : kLine) line_utf8 += velmora::cp437_glyph_utf8(static_cast<unsigned char>(c)).size();

  // Idle frames: the same screen presented again and again, as the chat loop does between events.
  constexpr int kIdleFrames = 200000;
  const std::size_t allocations_before = g_allocations;
  const auto start = std::chrono::steady_clock::now();
  std::size_t idle_bytes = 0;
  for (int i = 0; i < kIdleFrames; ++i) idle_bytes += chat.pass();
  const double idle_ns =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
      kIdleFrames;
  const double idle_allocations = static_cast<double>(g_allocations - allocations_before) / kIdleFrames;

  velmora::RenderOptions without_bce;
  without_bce.bce = false;
  const Bytes bce = bytes_of({}), spaces = bytes_of(without_bce);
  const std::size_t goal = line_utf8 + 40;
  std::printf("idle frame: %.0f ns, %.2f heap allocations (goal: 0), %zu bytes in %d frames (must be 0)\n",
              idle_ns, idle_allocations, idle_bytes, kIdleFrames);
  std::printf("bytes per present                   with bce   without (blanks as spaces)\n");
  std::printf("idle pass (must be 0)               %8zu   %8zu\n", bce.idle, spaces.idle);
  std::printf("typed character on the input line   %8zu   %8zu\n", bce.typed, spaces.typed);
  std::printf(
      "60-character line with its scroll   %8zu   %8zu   (goal with bce: at most %zu + 40 = %zu) %s\n",
      bce.with_scroll, spaces.with_scroll, line_utf8, goal, bce.with_scroll <= goal ? "met" : "MISSED");
  std::printf("  then the input line drawn again   %8zu   %8zu\n", bce.input_again, spaces.input_again);
  std::printf("  the whole pass in one present     %8zu   %8zu\n", bce.whole_pass, spaces.whole_pass);
  std::printf("repaint in place (xterm resized)    %8zu   %8zu\n", bce.repaint, spaces.repaint);
  std::printf("going on after a resume or reflow   %8zu   %8zu\n", bce.resumed, spaces.resumed);
  std::printf("clear in a coloured background      %8zu   %8zu\n", bce.after_clear, spaces.after_clear);
  std::printf("(the line is %zu characters, %zu bytes of UTF-8)\n", kLine.size(), line_utf8);
  return idle_bytes == 0 && bce.idle == 0 && spaces.idle == 0 ? 0 : 1;
}
