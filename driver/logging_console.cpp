/*
 * Copies screen rows to the log once the cursor has moved down from them. After a write, those
 * rows are held in rows_left_, and the next write, clear, key call, wait or present logs them
 * before it is forwarded. In between, move_cursor can take rows back, so a row that is returned to
 * at once is not logged half done.
 */
#include "driver/logging_console.h"

#include <algorithm>

namespace velmora {

int LoggingConsole::rows_down() const {
  const Screen& screen = screen_.screen();
  // Scrolls count too: a newline on the bottom row leaves the cursor row as it was but still
  // finishes a row.
  return screen.scrolls() + screen.cursor_row();
}

void LoggingConsole::note_rows_left(int rows_down_before) {
  const Screen& screen = screen_.screen();
  const int left = rows_down() - rows_down_before;
  // With the cursor on row 25 after going three rows down, this takes rows 22 to 24.
  for (int row = screen.cursor_row() - left; row < screen.cursor_row(); ++row) {
    if (row >= 1) {
      rows_left_.push_back(screen.row_text(row));
      continue;
    }
    // Above the top: scrolled off during this write.
    const auto& gone = screen.history();
    // Row 0 is the newest line of the history and -1 the one before: with 10 lines kept, row -1
    // gives index 8.
    const auto back = static_cast<std::ptrdiff_t>(gone.size()) - 1 + row;
    if (back < 0) continue;
    std::string text;
    for (const Cell& cell : gone[static_cast<std::size_t>(back)]) text += static_cast<char>(cell.ch);
    rows_left_.push_back(std::move(text));
  }
}

void LoggingConsole::log_rows_left() {
  for (const std::string& row : rows_left_) log_.write_row(row);
  rows_left_.clear();
}

void LoggingConsole::move_cursor(int column, int row) {
  const int before = screen_.screen().cursor_row();
  ForwardingConsole::move_cursor(column, row);
  // Back up into rows just left: they are not complete yet.
  const int up = before - screen_.screen().cursor_row();
  // Moving up two rows drops the last two held; min keeps the unsigned size from wrapping when
  // fewer are held.
  if (up > 0)
    rows_left_.resize(rows_left_.size() - std::min(rows_left_.size(), static_cast<std::size_t>(up)));
}

void LoggingConsole::clear_screen() {
  log_rows_left();
  ForwardingConsole::clear_screen();
}

void LoggingConsole::put_char(int c) {
  log_rows_left();
  const int before = rows_down();
  ForwardingConsole::put_char(c);
  note_rows_left(before);
}

void LoggingConsole::write_bytes(std::string_view bytes) {
  log_rows_left();
  const int before = rows_down();
  ForwardingConsole::write_bytes(bytes);
  note_rows_left(before);
}

bool LoggingConsole::key_pending() {
  log_rows_left();
  return ForwardingConsole::key_pending();
}

int LoggingConsole::read_key() {
  log_rows_left();
  return ForwardingConsole::read_key();
}

void LoggingConsole::pause_ms(int ms) {
  log_rows_left();
  ForwardingConsole::pause_ms(ms);
}

int LoggingConsole::wait_ms(int ms) {
  log_rows_left();
  return ForwardingConsole::wait_ms(ms);
}

void LoggingConsole::present() {
  log_rows_left();
  ForwardingConsole::present();
}

}  // namespace velmora
