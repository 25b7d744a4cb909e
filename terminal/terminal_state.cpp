#include "terminal/terminal_state.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "terminal/speaker.h"
#include "terminal/terminal_io.h"

namespace velmora {
namespace {

constexpr int kTerminating[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
constexpr int kWatched[] = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::size_t kExitBytesMax = 128;

// The exit bytes a handler writes, in two slots, so a handler never reads the one being written.
struct HandlerBytes {
  char bytes[2][kExitBytesMax] = {};
  std::size_t size[2] = {};
  std::atomic<int> slot{0};

  void set(std::string_view text) {
    const int next = 1 - slot.load();
    const std::size_t n = std::min(text.size(), kExitBytesMax);
    if (n > 0) std::memcpy(bytes[next], text.data(), n);  // an empty view may have no data at all
    size[next] = n;
    slot = next;
  }
  // As far as the terminal takes them by deadline_ms; on the way out nothing else is left to try.
  void write_to(int fd, std::int64_t deadline_ms) const {
    const int current = slot.load();
    static_cast<void>(write_until(fd, bytes[current], size[current], deadline_ms));
  }
};

// What a signal handler needs. A handler cannot be handed an object, so this one record is shared
// by the handlers and the single TerminalState that owns it.
struct Shared {
  std::atomic<bool> claimed{false};
  int fd = -1;
  termios saved{};
  termios raw{};
  std::atomic<bool> raw_on{false};
  HandlerBytes exit_bytes;
  std::atomic<bool> speaker_on{false};
  std::atomic<bool> resized{false};
  std::atomic<bool> resumed{false};
  struct sigaction previous[NSIG] = {};
  bool installed[NSIG] = {};
};

Shared& shared() {
  static Shared s;
  return s;
}

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handlers need lock-free flags");

// Back to the user's mode: speaker silenced, saved termios, then the exit bytes, written as far as the
// terminal takes them by deadline_ms; a stop writes the same, so the transcript stays where it is.
// The mode goes first: a terminal that does not read can lose the bytes, never the mode.
// Async-signal-safe.
void hand_back(std::int64_t deadline_ms) {
  Shared& s = shared();
  if (!s.raw_on.exchange(false)) return;
  if (s.speaker_on.exchange(false)) speaker_sound(s.fd, 0);
  tcsetattr(s.fd, TCSANOW, &s.saved);
  s.exit_bytes.write_to(s.fd, deadline_ms);
}

// A handler never waits for the terminal: what does not fit at once is dropped.
void hand_back_at_once() {
  hand_back(0);
}

// The action the program sets for a signal: handler, nothing else blocked, system calls restarted.
struct sigaction action_of(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return action;
}

void set_action(int sig, void (*handler)(int)) {
  const struct sigaction action = action_of(handler);
  sigaction(sig, &action, nullptr);
}

// SIGINT, SIGTERM, SIGHUP, SIGQUIT: the terminal back, then the signal's default action.
void on_terminating(int sig) {
  hand_back_at_once();
  set_action(sig, SIG_DFL);
  raise(sig);  // delivered as soon as the handler returns
}

// SIGSEGV and the like: the terminal back, then whatever handled the signal before (the default
// action, or a sanitizer's report).
void on_fatal(int sig) {
  hand_back_at_once();
  sigaction(sig, &shared().previous[sig], nullptr);
  raise(sig);
}

void on_stop(int) {
  const int saved_errno = errno;
  hand_back_at_once();
  set_action(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  raise(SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &stop, &before);  // the process stops here until continued
  sigprocmask(SIG_SETMASK, &before, nullptr);
  set_action(SIGTSTP, on_stop);
  shared().resumed = true;
  errno = saved_errno;
}

void on_continue(int) {
  shared().resumed = true;
}
void on_resize(int) {
  shared().resized = true;
}

// A program that leaves through exit() without destroying its console still hands the terminal back.
void at_exit() {
  hand_back(monotonic_ms() + kExitWaitMs);
}

// A terminating signal the program was started with ignored (nohup, a background job) stays ignored.
void install(int sig, void (*handler)(int), bool keep_ignored) {
  Shared& s = shared();
  struct sigaction current {};
  if (keep_ignored && sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
  const struct sigaction action = action_of(handler);
  if (sigaction(sig, &action, &s.previous[sig]) == 0) s.installed[sig] = true;
}

sigset_t handled_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kTerminating) sigaddset(&set, sig);
  for (int sig : kWatched) sigaddset(&set, sig);
  return set;
}

void make_raw(termios& t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // ISIG stays: Ctrl-C ends the program at once, even while it is busy.
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
}

}  // namespace

bool TerminalState::enter(int fd, std::string& error) {
  Shared& s = shared();
  if (owner_ || s.claimed.exchange(true)) {
    error = "the terminal is already in use by this program";
    return false;
  }
  if (tcgetattr(fd, &s.saved) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    s.claimed = false;
    return false;
  }
  owner_ = true;
  s.fd = fd;
  s.raw = s.saved;
  make_raw(s.raw);
  s.exit_bytes.set({});
  s.resized = s.resumed = false;

  static std::atomic<bool> at_exit_registered{false};
  if (!at_exit_registered.exchange(true)) std::atexit(at_exit);

  for (int sig : kTerminating) install(sig, on_terminating, true);
  for (int sig : kFatal) install(sig, on_fatal, false);
  install(SIGTSTP, on_stop, true);
  install(SIGCONT, on_continue, false);
  install(SIGWINCH, on_resize, false);

  if (tcsetattr(fd, TCSANOW, &s.raw) != 0) {
    error = std::string("cannot set the terminal's mode: ") + std::strerror(errno);
    restore({}, 0);
    return false;
  }
  s.raw_on = true;
  return true;
}

bool TerminalState::resume() {
  Shared& s = shared();
  if (!owner_) return false;
  if (s.raw_on) return true;
  if (tcgetpgrp(s.fd) != getpgrp()) return false;  // still in the background
  // The user may have changed settings while stopped; those are what the end hands back.
  tcgetattr(s.fd, &s.saved);
  s.raw = s.saved;
  make_raw(s.raw);
  if (tcsetattr(s.fd, TCSANOW, &s.raw) != 0) return false;
  s.raw_on = true;
  return true;
}

bool TerminalState::raw() const {
  return owner_ && shared().raw_on;
}

void TerminalState::set_exit_bytes(std::string_view bytes) {
  if (owner_) shared().exit_bytes.set(bytes);
}

void TerminalState::set_speaker_on(bool on, bool is_vt_speaker) {
  if (owner_) shared().speaker_on = on && is_vt_speaker;
}

void TerminalState::restore(std::string_view bytes, std::int64_t deadline_ms) {
  if (!owner_) return;
  Shared& s = shared();
  // No handler may run between the last bytes and the removal of the handlers.
  sigset_t block = handled_signals();
  sigset_t before;
  sigprocmask(SIG_BLOCK, &block, &before);
  set_exit_bytes(bytes);
  hand_back(deadline_ms);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!s.installed[sig]) continue;
    sigaction(sig, &s.previous[sig], nullptr);
    s.installed[sig] = false;
  }
  s.fd = -1;
  owner_ = false;
  s.claimed = false;
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool TerminalState::take_resized() {
  return owner_ && shared().resized.exchange(false);
}
bool TerminalState::take_resumed() {
  return owner_ && shared().resumed.exchange(false);
}

TerminalState::~TerminalState() {
  restore({}, 0);
}

}  // namespace velmora
