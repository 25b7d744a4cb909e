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

  std::printf("idle pass:                          %zu bytes (must be 0)\n", idle);
  std::printf("idle frame:                         %.0f ns, %.2f allocations (goal: 0), %zu bytes in %d\n",
              idle_ns, idle_allocations, idle_bytes, kIdleFrames);
  std::printf("typed character on the input line:  %zu bytes\n", typed);
  std::printf("60-character line with its scroll:  %zu bytes (goal: at most %zu + 40 = %zu) %s\n",
              with_scroll, line_utf8, line_utf8 + 40, with_scroll <= line_utf8 + 40 ? "met" : "MISSED");
  std::printf("  then the input line drawn again:  %zu bytes\n", input_again);
  std::printf("  the whole pass in one present:    %zu bytes\n", whole_pass);
  std::printf("(the line is %zu characters, %zu bytes of UTF-8)\n", line.size(), line_utf8);
  return idle == 0 && idle_bytes == 0 ? 0 : 1;
}
