// A console that passes every operation on to another, for the run's options to change a few.
#pragma once

#include "console/console.h"

namespace velmora {

// A derived class overrides just the operations it changes. write_text needs no forwarding: it
// formats in the base class and calls write_bytes, so an override of that sees formatted text too.
class ForwardingConsole : public Console {
 public:
  explicit ForwardingConsole(Console& inner) : inner_(inner) {}

  void clear_screen() override { inner_.clear_screen(); }
  void set_text_attr(int attr) override { inner_.set_text_attr(attr); }
  void move_cursor(int column, int row) override { inner_.move_cursor(column, row); }
  int cursor_row() const override { return inner_.cursor_row(); }
  void put_char(int c) override { inner_.put_char(c); }
  bool key_pending() override { return inner_.key_pending(); }
  int read_key() override { return inner_.read_key(); }
  void set_cursor_shape(int shape) override { inner_.set_cursor_shape(shape); }
  void pause_ms(int ms) override { inner_.pause_ms(ms); }
  void speaker_tone(int freq) override { inner_.speaker_tone(freq); }
  // Goes straight to the inner console, so a derived class that changes pause_ms leaves this wait
  // as it was.
  int wait_ms(int ms) override { return inner_.wait_ms(ms); }
  void write_bytes(std::string_view bytes) override { inner_.write_bytes(bytes); }
  int text_attr() const override { return inner_.text_attr(); }
  int start_attr() const override { return inner_.start_attr(); }
  int cursor_column() const override { return inner_.cursor_column(); }
  int columns() const override { return inner_.columns(); }
  // The base class has an empty default, so without this line the inner console would silently
  // never present.
  void present() override { inner_.present(); }

 private:
  // Held by reference, not owned: the inner console must outlive this one.
  Console& inner_;
};

}  // namespace velmora
