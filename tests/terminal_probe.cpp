// A small program for the real-terminal test: opens the terminal console, draws coloured text and a
// full bottom row, then writes back the code of every key it reads until "q".
// With "lines N": writes the numbered lines "rivi 1".."rivi N" from the bottom row, one every 100 ms,
// so that they scroll into the terminal's scrollback, each with a line end (the cursor waits on the
// blank row under them, as the chat's on its input row), then "valmis" and waits for "q".
// With "blue": the screen cleared in white on blue, one word written, then waits for "q".
// usage: terminal_probe PID_FILE [lines N | blue]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "terminal/terminal_console.h"

int main(int argc, char** argv) {
  std::string error;
  std::unique_ptr<velmora::TerminalConsole> console = velmora::TerminalConsole::open(error);
  if (!console) {
    std::fprintf(stderr, "terminal_probe: %s\n", error.c_str());
    return 1;
  }
  if (argc > 1) {
    if (std::FILE* f = std::fopen(argv[1], "w")) {
      std::fprintf(f, "%d\n", static_cast<int>(getpid()));
      std::fclose(f);
    }
  }
  if (argc > 3 && std::string(argv[2]) == "lines") {
    try {
      const int lines = std::atoi(argv[3]);
      console->move_cursor(1, console->screen().rows());
      // The first five come by themselves; each later one when a space is typed, so a test can
      // keep the terminal's size still while a line is drawn.
      for (int n = 1; n <= lines; ++n) {
        if (n > 5) {
          while (console->read_key() != ' ') {
          }
        }
        console->write_text("rivi %d\r\n", n);
        console->pause_ms(100);
      }
      console->write_text("valmis");
      while (console->read_key() != 'q') {
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "terminal_probe: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  if (argc > 2 && std::string(argv[2]) == "blue") {
    console->set_text_attr(0x1F);
    console->clear_screen();
    console->move_cursor(1, 3);
    console->write_text("sininen");
    try {
      while (console->read_key() != 'q') {
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "terminal_probe: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  console->clear_screen();
  console->move_cursor(1, 2);
  console->set_text_attr(10);
  console->write_text("green");
  console->set_text_attr(12);
  console->write_text(" red");
  console->set_text_attr(0x1E);
  console->write_text(" yellow on blue");
  console->set_text_attr(7);
  console->write_text(" plain \x84\x01\x1b");
  // 80 characters from column 1 of the bottom row: one scroll, the cursor on the new bottom row.
  console->move_cursor(1, console->screen().rows());
  std::string row;
  for (int i = 0; i < 79; ++i) row += static_cast<char>('0' + i % 10);
  console->write_text("%s!", row);
  console->write_text("keys:");
  console->set_cursor_shape(velmora::kCursorHidden);
  try {
    for (;;) {
      const int key = console->read_key();
      if (key == 'q') break;
      console->write_text(" %d", key);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "terminal_probe: %s\n", e.what());
    return 1;
  }
  console->write_text(" bye");
  return 0;
}
