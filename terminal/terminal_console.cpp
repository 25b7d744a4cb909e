#include "terminal/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "terminal/background_erase.h"
#include "terminal/reflow.h"
#include "terminal/speaker.h"
#include "terminal/terminal_io.h"

namespace velmora {
namespace {

// Keys are read ahead of read_key only this far; the rest waits in the terminal.
constexpr std::size_t kMostKeysWaiting = 4096;
constexpr int kStartAttr = 7;  // the terminal's own colours

struct TerminalSize {
  int rows = 25;
  int columns = Screen::kColumns;
};

TerminalSize terminal_size(int fd) {
  TerminalSize size;
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0) {
    if (ws.ws_row > 0) size.rows = ws.ws_row;
    if (ws.ws_col > 0) size.columns = ws.ws_col;
  }
  return size;
}

bool set_and_not_empty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Another process group has the terminal (a read is refused then); false also when it is gone.
bool in_background(int fd) {
  const pid_t owner = tcgetpgrp(fd);
  return owner > 0 && owner != getpgrp();
}

// Blocks the signals whose handlers leave work for the next present (a resize, a stop, a resume)
// and returns the mask from before, which the console's waits let them in with. One that comes
// between a present and the wait after it stays pending until that wait, and so ends it at once
// instead of being missed; held for the console's life, no wait costs a change of the mask.
sigset_t block_wake_signals() {
  sigset_t wake;
  sigemptyset(&wake);
  for (int sig : {SIGWINCH, SIGCONT, SIGTSTP}) sigaddset(&wake, sig);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &wake, &before);
  return before;
}

enum class Wait { kInput, kTimeout, kInterrupted };

// Waits for input on fd (or, with fd -1, only for the time) with the signal mask open_mask; no
// timeout when timeout_ms is negative.
Wait wait_for(int fd, int timeout_ms, const sigset_t& open_mask) {
  timespec timeout{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000};
  pollfd p{fd, POLLIN, 0};
  const int rc =
      ppoll(fd < 0 ? nullptr : &p, fd < 0 ? 0 : 1, timeout_ms < 0 ? nullptr : &timeout, &open_mask);
  if (rc < 0) return Wait::kInterrupted;
  if (rc == 0) return Wait::kTimeout;
  // A hung-up terminal reads as empty for ever; that ends the program rather than a wait for keys.
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) throw std::runtime_error("the terminal has gone away");
  return Wait::kInput;
}

}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::open(std::string& error) {
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::string_view(term) == "dumb") {
    error = "the terminal type is \"dumb\", which cannot show the chat screen";
    return nullptr;
  }
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("no terminal to run on (/dev/tty: ") + std::strerror(errno) + ")";
    return nullptr;
  }
  const TerminalSize size = terminal_size(fd);
  const Charset charset = Charset::of_locale();
  RenderOptions options;
  options.colour = !set_and_not_empty("NO_COLOR");
  options.columns = size.columns;
  options.bce = has_background_colour_erase(term != nullptr ? term : "");
  options.reflows =
      terminal_reflows(term != nullptr ? term : "", set_and_not_empty("TMUX") || set_and_not_empty("STY"),
                       set_and_not_empty("XTERM_VERSION"));
  std::unique_ptr<TerminalConsole> console(new TerminalConsole(fd, size.rows, options, charset));
  if (!console->state_.enter(fd, error)) return nullptr;
  console->speaker_ = speaker_available(fd);
  return console;
}

TerminalConsole::TerminalConsole(int fd, int rows, RenderOptions options, const Charset& charset)
    : ScreenConsole(rows, kStartAttr),
      fd_(fd),
      open_mask_(block_wake_signals()),
      renderer_(options, charset),
      keys_(charset) {
  screen_.set_columns(options.columns);
}

TerminalConsole::~TerminalConsole() {
  restore();
}

void TerminalConsole::restore() {
  if (restored_) return;
  exit_deadline_ = monotonic_ms() + kExitWaitMs;
  present();
  restored_ = true;
  if (tone_on_ && speaker_) speaker_sound(fd_.get(), 0);
  tone_on_ = false;
  state_.set_speaker_on(false, speaker_);
  state_.restore(renderer_.exit_bytes(), exit_deadline_);
  pthread_sigmask(SIG_SETMASK, &open_mask_, nullptr);
}

// Terminals with a scrollback keep the newest rows where they are when the window changes height:
// a lower window pushes the top rows into the scrollback, as the screen drops them into its history;
// a taller one takes the newest rows back out of it. A terminal that does not reflow has those rows
// scrolled back in by the next frame, before it repaints the screen's rows in place; one that
// reflows keeps every row itself, and the chat goes on from its cursor. The scrollback holds each
// row once.
void TerminalConsole::follow_terminal_size() {
  // A frame that scrolls asks for the size even before the signal is seen: line feeds sent to a
  // window already taller would miss its bottom row and put nothing into the scrollback.
  const bool resized = state_.take_resized();
  if (!resized && screen_.scrolls() == 0) return;
  const TerminalSize size = terminal_size(fd_.get());
  if (!resized && size.rows == screen_.rows() && size.columns == renderer_.columns()) return;
  // The newest rows the terminal took back, of those the screen's history holds that it was sent.
  std::size_t taken_back = 0;
  if (size.rows > screen_.rows() && !renderer_.reflows()) {
    const std::size_t sent = screen_.history().size() - screen_.scrolled_rows_kept();
    taken_back = std::min(static_cast<std::size_t>(size.rows - screen_.rows()), sent);
  }
  screen_.resize(size.rows);
  screen_.set_columns(size.columns);
  renderer_.set_columns(size.columns);
  if (renderer_.reflows()) {
    // The terminal keeps the rows, re-wrapped to its width, with its cursor on the same row.
    go_on_from_terminal_cursor();
  } else {
    renderer_.scroll_in_first(taken_back);
    renderer_.invalidate();
  }
}

// The chat goes on from the terminal's cursor, its row made the screen's bottom one, under whatever
// the terminal shows, and draws none of the rows above again.
void TerminalConsole::go_on_from_terminal_cursor() {
  screen_.bring_cursor_row_to_bottom();
  renderer_.continue_from_cursor(screen_.rows() - 1);
}

void TerminalConsole::present() {
  screen_.finish_rows();
  if (restored_) return;
  // The stop left the transcript where it stood and the shell wrote under it.
  if (state_.take_resumed()) go_on_from_terminal_cursor();
  // Stopped and continued in the background: nothing is drawn until the program is in front again.
  if (!state_.resume()) return;
  follow_terminal_size();
  const std::string& bytes = renderer_.frame(screen_, cursor_shape_ != kCursorHidden, bell_);
  bell_ = false;
  if (bytes.empty()) return;
  if (!write_until(fd_.get(), bytes.data(), bytes.size(), exit_deadline_)) {
    // Part of the frame may have arrived: what the terminal shows is unknown now.
    write_error_ = errno != 0 ? errno : EIO;
    renderer_.invalidate();
  }
  state_.set_exit_bytes(renderer_.exit_bytes());
}

void TerminalConsole::check_written() const {
  if (write_error_ != 0)
    throw std::runtime_error(std::string("cannot write to the terminal: ") + std::strerror(write_error_));
}

void TerminalConsole::read_waiting_input() {
  nothing_arrived_ = false;
  if (!state_.raw()) return;
  char buffer[512];
  while (keys_.keys_waiting() < kMostKeysWaiting) {
    const ssize_t n = read(fd_.get(), buffer, sizeof buffer);
    const std::int64_t now = monotonic_ms();
    if (n > 0) {
      keys_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EIO && in_background(fd_.get())) {
      // In the background, where reading is refused (a job control shell may hand the terminal
      // over a moment after the program starts): nothing to read yet.
      in_background_ = true;
      return;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
      throw std::runtime_error("the terminal has gone away");
    keys_.no_input_at(now);
    return;
  }
}

bool TerminalConsole::key_pending() {
  screen_.finish_rows();
  // An idle chat asks after every wait; a read there would only find what poll said is not there.
  if (std::exchange(nothing_arrived_, false))
    keys_.no_input_at(monotonic_ms());
  else
    read_waiting_input();
  return keys_.has_key();
}

int TerminalConsole::read_key() {
  screen_.finish_rows();
  for (;;) {
    read_waiting_input();
    if (keys_.has_key()) return keys_.take_key();
    present_checked();
    if (!state_.raw() || std::exchange(in_background_, false)) {
      wait_for(-1, 100, open_mask_);  // another job has the terminal: look again shortly
      continue;
    }
    int timeout_ms = -1;
    if (const auto deadline = keys_.deadline()) {
      timeout_ms = static_cast<int>(std::clamp<std::int64_t>(*deadline - monotonic_ms() + 1, 0, 1000));
    }
    wait_for(fd_.get(), timeout_ms, open_mask_);
  }
}

// A wait watches the terminal for keys when it is raw and the program's, and there is room for more;
// a read refused in the background is tried again by the wait after this one.
bool TerminalConsole::may_watch_input() {
  return state_.raw() && !std::exchange(in_background_, false) && keys_.keys_waiting() < kMostKeysWaiting;
}

void TerminalConsole::present_checked() {
  present();
  check_written();
}

bool TerminalConsole::wait_step(int timeout_ms, bool watch_input) {
  const Wait result = wait_for(watch_input ? fd_.get() : -1, timeout_ms, open_mask_);
  if (result == Wait::kInput) read_waiting_input();
  if (result == Wait::kInterrupted) present_checked();  // a resize or a resume is drawn at once
  return result == Wait::kTimeout;
}

void TerminalConsole::pause_ms(int ms) {
  present_checked();
  const std::int64_t end = monotonic_ms() + std::max(ms, 0);
  for (std::int64_t now = monotonic_ms(); now < end; now = monotonic_ms())
    wait_step(static_cast<int>(end - now), may_watch_input());
}

int TerminalConsole::wait_ms(int ms) {
  present_checked();
  const std::int64_t start = monotonic_ms();
  const std::int64_t end = start + std::max(ms, 0);
  bool nothing_arrived = false;
  for (std::int64_t now = start; now < end; now = monotonic_ms()) {
    std::int64_t timeout = end - now;
    const auto deadline = keys_.deadline();  // a lone Escape turns into a key then
    if (deadline) timeout = std::clamp<std::int64_t>(*deadline - now + 1, 0, timeout);
    const bool watch_input = may_watch_input();
    const bool ran_out = wait_step(static_cast<int>(timeout), watch_input);
    nothing_arrived = watch_input && ran_out;
    if (!ran_out) break;
    if (deadline) keys_.no_input_at(monotonic_ms());
    if (keys_.has_key()) break;
  }
  nothing_arrived_ = nothing_arrived;
  return static_cast<int>(std::min(monotonic_ms() - start, end - start));
}

void TerminalConsole::speaker_tone(int freq) {
  const bool starts = freq > 0 && !tone_on_;
  tone_on_ = freq > 0;
  if (speaker_) {
    if (tone_on_) state_.set_speaker_on(true, true);
    speaker_sound(fd_.get(), freq);
    if (!tone_on_) state_.set_speaker_on(false, true);
  } else if (starts) {
    bell_ = true;
  }
}

}  // namespace velmora
