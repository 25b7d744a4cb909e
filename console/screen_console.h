// A console whose drawing goes to a Screen; the device side (keys, time, tone) is left to subclasses.
#pragma once

#include <utility>

#include "console/console.h"
#include "console/screen.h"

namespace velmora {

class ScreenConsole : public Console {
 public:
  ScreenConsole(int rows, int start_attr) : screen_(rows, start_attr), start_attr_(start_attr) {}

  void clear_screen() override { screen_.clear(); }
  void set_text_attr(int attr) override { screen_.set_attr(attr); }
  void move_cursor(int column, int row) override { screen_.move_cursor(column, row); }
  int cursor_row() const override { return screen_.cursor_row(); }
  int cursor_column() const override { return screen_.cursor_column(); }
  int columns() const override { return screen_.columns(); }
  void put_char(int c) override { screen_.put(static_cast<unsigned char>(c)); }
  void write_bytes(std::string_view bytes) override { screen_.write(bytes); }
  int text_attr() const override { return screen_.attr(); }
  int start_attr() const override { return start_attr_; }

  const Screen& screen() const { return screen_; }
  // Each row of the screen once it is finished, for the --log (see Screen::report_finished_rows).
  void report_finished_rows(Screen::RowListener listener) {
    screen_.report_finished_rows(std::move(listener));
  }
  void finish_rows() { screen_.finish_rows(); }
  void present() override { screen_.finish_rows(); }

 protected:
  Screen screen_;
  int start_attr_;
};

}  // namespace velmora
