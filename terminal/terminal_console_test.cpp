#include "terminal/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

namespace velmora {
namespace {

constexpr std::string_view kShown = "odottaa";

// The child: the console on the pseudo-terminal, which it makes its controlling terminal, waiting in
// read_key until "q".
[[noreturn]] void run_console(const char* terminal) {
  setsid();
  const int fd = open(terminal, O_RDWR);  // a session leader's first terminal becomes its own
  if (fd < 0) _exit(2);
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  std::string error;
  std::unique_ptr<TerminalConsole> console = TerminalConsole::open(error);
  if (!console) _exit(3);
  console->write_text("%s", std::string(kShown));
  while (console->read_key() != 'q') {
  }
  console.reset();
  _exit(0);
}

// The other end of the console's terminal: it reads what the console draws, resizes the terminal
// and sends the console signals.
class ConsoleOnPty {
 public:
  ConsoleOnPty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    resize(25, 80);
    const std::string terminal = ptsname(master_);
    pid_ = fork();
    if (pid_ == 0) run_console(terminal.c_str());
    fcntl(master_, F_SETFL, O_NONBLOCK);
  }
  ~ConsoleOnPty() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  ConsoleOnPty(const ConsoleOnPty&) = delete;
  ConsoleOnPty& operator=(const ConsoleOnPty&) = delete;

  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  void resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);  // the terminal's foreground process gets SIGWINCH
  }
  // Everything drawn so far is read and dropped.
  void drain() {
    char buffer[4096];
    while (read(master_, buffer, sizeof buffer) > 0) {
    }
  }
  // Whether the console draws `text` within the time.
  bool draws(std::string_view text, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    std::string seen;
    while (seen.find(text) == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) seen.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }
  bool raw() const {
    termios mode{};
    return tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
  }
  void type(std::string_view bytes) { static_cast<void>(write(master_, bytes.data(), bytes.size())); }
  int exit_status() {
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
};

// A resize, a stop (Ctrl-Z) and a stop and continue delivered while read_key waits are each seen at
// once: the console redraws and is back in raw mode without a key being typed. Each is tried many
// times, so a signal landing between the present and the wait has its chances to be lost.
TEST(TerminalConsole, SignalsDuringReadKeyAreSeenAtOnce) {
  using std::chrono::milliseconds;
  ConsoleOnPty pty;
  ASSERT_TRUE(pty.running());
  ASSERT_TRUE(pty.draws(kShown, milliseconds(5000))) << "the console did not start";
  for (int round = 0; round < 20; ++round) {
    pty.drain();
    pty.resize(round % 2 ? 25 : 30, round % 3 ? 80 : 70);
    ASSERT_TRUE(pty.draws(kShown, milliseconds(2000))) << "round " << round << ": a resize not redrawn";

    pty.drain();
    kill(pty.pid(), SIGTSTP);  // hands the terminal back; an orphaned process group is not stopped
    ASSERT_TRUE(pty.draws(kShown, milliseconds(2000))) << "round " << round << ": no redraw after Ctrl-Z";
    EXPECT_TRUE(pty.raw()) << "round " << round << ": left in line mode";

    pty.drain();
    kill(pty.pid(), SIGSTOP);
    kill(pty.pid(), SIGCONT);
    ASSERT_TRUE(pty.draws(kShown, milliseconds(2000))) << "round " << round << ": no redraw after a resume";
  }
  pty.type("q");
  EXPECT_EQ(pty.exit_status(), 0);
}

}  // namespace
}  // namespace velmora
