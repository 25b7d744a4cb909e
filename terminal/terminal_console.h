// The console on the controlling terminal (/dev/tty): a Screen drawn lazily by the renderer at
// present points (before a pause, before a blocking read_key, in present(), at the end), keys from
// the key decoder, and the speaker or the bell. Rows follow the terminal; new lines are laid out for its
// width.
#pragma once

#include <csignal>
#include <memory>
#include <string>

#include "console/screen_console.h"
#include "terminal/key_decoder.h"
#include "terminal/renderer.h"
#include "terminal/terminal_io.h"
#include "terminal/terminal_state.h"
#include "text/file_descriptor.h"

namespace velmora {

class TerminalConsole final : public ScreenConsole {
 public:
  // Opens the controlling terminal; nullptr with one line in `error` (no program name, no line end)
  // when there is no terminal or TERM is "dumb". Nothing is drawn until something is written.
  // Glyphs are drawn and typed bytes read in the locale's character set (Charset::of_locale).
  static std::unique_ptr<TerminalConsole> open(std::string& error);
  ~TerminalConsole() override;

  // Presents what is left, then hands the terminal back: its mode, autowrap, colours, cursor shown,
  // and a line end so the shell's prompt starts on a clean row. The screen's contents stay. Only
  // the first call acts.
  void restore();

  void present() override;
  bool key_pending() override;
  // Waits for a key. It and pause_ms throw std::runtime_error when the terminal has gone away.
  int read_key() override;
  void set_cursor_shape(int shape) override { cursor_shape_ = shape; }
  // Presents, then waits; keys typed meanwhile are read and kept for read_key.
  void pause_ms(int ms) override;
  // Presents, then waits up to ms; ends once input arrives, a lone Escape becomes a key, or a signal
  // (a resize, a resume) came.
  int wait_ms(int ms) override;
  void speaker_tone(int freq) override;

 private:
  TerminalConsole(int fd, int rows, RenderOptions options, const Charset& charset);
  void read_waiting_input();
  bool may_watch_input();
  // Throws when a write to the terminal has failed since the last call.
  void check_written() const;
  // Presents, then throws if that or an earlier write failed.
  void present_checked();
  // One wait of pause_ms and wait_ms: up to timeout_ms for a signal, and for input when watch_input;
  // input that came is read, and a resize or a resume is drawn at once. True when the time ran out.
  bool wait_step(int timeout_ms, bool watch_input);
  void follow_terminal_size();
  void go_on_from_terminal_cursor();

  FileDescriptor fd_;
  // The signal mask from before the console opened, which its waits let the wake signals in with.
  sigset_t open_mask_;
  TerminalState state_;
  Renderer renderer_;
  KeyDecoder keys_;
  bool speaker_ = false;  // a Linux virtual console's own speaker
  int cursor_shape_ = kCursorNormal;
  bool tone_on_ = false;
  bool bell_ = false;  // a tone started: one bell at the next present
  bool restored_ = false;
  std::int64_t exit_deadline_ = kNoDeadline;  // set by restore: the end waits for the terminal until then
  bool in_background_ = false;  // the last read was refused because another job has the terminal
  // The last wait_ms ran out with nothing to read: key_pending need not look.
  bool nothing_arrived_ = false;
  int write_error_ = 0;  // errno of a write to the terminal that failed
};

}  // namespace velmora
