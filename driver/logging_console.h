// --log: a console that hands each screen row to the log once the row is complete.
#pragma once

#include <string>
#include <vector>

#include "console/forwarding_console.h"
#include "console/screen_console.h"
#include "driver/transcript_log.h"

namespace velmora {

// A row is complete when the cursor has left it downwards (by a line end, by writing past column
// 80, by the scroll at the bottom row) and does not come straight back up into it, as a row is
// blanked by writing it full and moving back. Rows are logged as they stand on the screen then, at
// the next operation that writes or lets time pass, and at the end.
class LoggingConsole : public ForwardingConsole {
 public:
  LoggingConsole(ScreenConsole& inner, TranscriptLog& log)
      : ForwardingConsole(inner), screen_(inner), log_(log) {}
  ~LoggingConsole() override { log_rows_left(); }

  void clear_screen() override;
  void move_cursor(int column, int row) override;
  void put_char(int c) override;
  void write_bytes(std::string_view bytes) override;
  bool key_pending() override;
  int read_key() override;
  void pause_ms(int ms) override;
  int wait_ms(int ms) override;
  void present() override;

 private:
  // The cursor's row counted from the first row ever shown; no scroll or reset of the counts happens
  // within one write.
  int rows_down() const;
  void note_rows_left(int rows_down_before);
  void log_rows_left();

  ScreenConsole& screen_;
  TranscriptLog& log_;
  std::vector<std::string> rows_left_;  // oldest first, the rows directly above the cursor's row
};

}  // namespace velmora
