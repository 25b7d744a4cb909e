// Runs the real program in a pseudo-terminal and measures it from outside.
//   session_bench idle SECONDS PROGRAM DATAFILE   no keys: event spacing, bytes, CPU, memory
//   session_bench soak SECONDS PROGRAM DATAFILE   random keys, pastes and sequences, then quit
// Not a test: it prints figures.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Child {
  pid_t pid = -1;
  int master = -1;
};

Child spawn(const std::string& program, const std::string& data_file) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  Child child;
  child.pid = forkpty(&child.master, nullptr, nullptr, &size);
  if (child.pid < 0) {
    std::perror("forkpty");
    std::exit(2);
  }
  if (child.pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    const std::string f = "-f" + data_file;
    execl(program.c_str(), program.c_str(), "-nMittari Mies", "-aMITTARI", f.c_str(),
          static_cast<char*>(nullptr));
    std::perror("exec");
    _exit(127);
  }
  fcntl(child.master, F_SETFL, O_NONBLOCK);
  return child;
}

// One burst: the bytes of one present of the program, read close together.
struct Burst {
  double at;
  std::size_t bytes;
  bool new_line;  // holds a line feed: a transcript line arrived
};

// Reads what the program writes for `seconds`, calling typist between reads.
template <class Typist>
std::vector<Burst> watch(const Child& child, double seconds, Typist&& typist) {
  std::vector<Burst> bursts;
  const Clock::time_point start = Clock::now();
  double last_read = -1;
  char buffer[65536];
  while (seconds_since(start) < seconds) {
    pollfd p{child.master, POLLIN, 0};
    poll(&p, 1, 2);
    for (;;) {
      const ssize_t n = read(child.master, buffer, sizeof buffer);
      if (n <= 0) break;
      const double now = seconds_since(start);
      const bool feed =
          std::string_view(buffer, static_cast<std::size_t>(n)).find('\n') != std::string_view::npos;
      if (bursts.empty() || now - last_read > 0.008) {
        bursts.push_back({now, 0, false});
      }
      bursts.back().bytes += static_cast<std::size_t>(n);
      bursts.back().new_line |= feed;
      last_read = now;
    }
    typist(child.master);
  }
  return bursts;
}

long status_kib(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
  return -1;
}

double cpu_seconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string skip;
  for (int i = 0; i < 11; ++i) fields >> skip;  // fields 3-13
  double utime = 0, stime = 0;
  fields >> utime >> stime;
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void send(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else
      usleep(1000);
  }
}

int finish(const Child& child) {
  send(child.master, std::string(600, '\x7f') + "quit\r");  // Backspace empties any typed line first
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    if (waitpid(child.pid, &status, WNOHANG) == child.pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    char drain[4096];
    while (read(child.master, drain, sizeof drain) > 0) {
    }
    usleep(10000);
  }
  kill(child.pid, SIGKILL);
  return -1;
}

void report_idle(const std::vector<Burst>& bursts, double seconds, const Child& child, double cpu) {
  std::vector<double> events;
  std::size_t event_bytes = 0, other_bytes = 0, other_bursts = 0;
  for (const Burst& b : bursts) {
    if (b.at < 1.0) continue;  // start-up
    if (b.new_line) {
      // A whisper's beep pause presents the blanked row 40 ms before its line: one event.
      if (events.empty() || b.at - events.back() > 0.2) events.push_back(b.at);
      event_bytes += b.bytes;
    } else {
      other_bytes += b.bytes;
      ++other_bursts;
    }
  }
  const double interval = events.size() > 1 ? (events.back() - events.front()) / (events.size() - 1) : 0;
  const double passes_per_second = interval > 0 ? 50 / interval : 0;
  const double idle_passes = passes_per_second * (seconds - 1) - events.size();
  std::printf("events: %zu, mean interval %.3f s\n", events.size(), interval);
  std::printf("passes per second (50 per event): %.1f\n", passes_per_second);
  std::printf("bytes per event: %.1f\n", events.empty() ? 0.0 : double(event_bytes) / events.size());
  std::printf("bytes per idle pass: %.3f (%zu bytes in %zu other writes)\n",
              idle_passes > 0 ? other_bytes / idle_passes : 0.0, other_bytes, other_bursts);
  std::printf("CPU: %.3f s in %.0f s = %.3f %% of one core\n", cpu, seconds, 100 * cpu / seconds);
  std::printf("peak RSS: %ld KiB\n", status_kib(child.pid, "VmHWM:"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: session_bench idle|soak SECONDS PROGRAM DATAFILE\n");
    return 2;
  }
  const std::string mode = argv[1];
  const double seconds = std::atof(argv[2]);
  const Child child = spawn(argv[3], argv[4]);

  if (mode == "idle") {
    const auto bursts = watch(child, seconds, [](int) {});
    report_idle(bursts, seconds, child, cpu_seconds(child.pid));
  } else {
    std::mt19937 rng(12345);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::vector<std::string> sequences = {
        "\x1b[A", "\x1b[B", "\x1bOA",   "\x1b[1;5C",    "\x1b[15~", "\x1bOP", "\x1b", "\x1b[200~",
        "\x1b[",  "\x1bx",  "\xc3\xa4", "\xe2\x82\xac", "\xff\xfe", "\x7f",   "\b",   "\t"};
    long sent = 0, lines = 0;
    Clock::time_point next = Clock::now();
    long rss_first = -1;
    const Clock::time_point start = Clock::now();
    watch(child, seconds, [&](int fd) {
      if (Clock::now() < next) return;
      next = Clock::now() + std::chrono::milliseconds(5 + pick(40));
      if (rss_first < 0 && seconds_since(start) > 30) rss_first = status_kib(child.pid, "VmRSS:");
      std::string keys;
      switch (pick(10)) {
        case 0:  // a paste of 2,000 characters
          for (int i = 0; i < 2000; ++i) keys += static_cast<char>(32 + pick(95));
          break;
        case 1:
        case 2:
          keys = sequences[static_cast<std::size_t>(pick(static_cast<int>(sequences.size())))];
          break;
        case 3:  // Enter on a line that starts with a letter no quit word starts with
          keys = "x\r";
          ++lines;
          break;
        default:  // any byte but the signal keys (Ctrl-C, Ctrl-Z, Ctrl-\) and Enter
          for (int i = 1 + pick(8); i > 0; --i) {
            int b = pick(256);
            if (b == 3 || b == 26 || b == 28 || b == 13) b = 'k';
            keys += static_cast<char>(b);
          }
      }
      sent += static_cast<long>(keys.size());
      send(fd, keys);
    });
    const long rss_last = status_kib(child.pid, "VmRSS:");
    std::printf("sent %ld bytes, %ld lines entered, in %.0f s\n", sent, lines, seconds);
    std::printf("RSS after 30 s: %ld KiB, at the end: %ld KiB, peak %ld KiB\n", rss_first, rss_last,
                status_kib(child.pid, "VmHWM:"));
  }
  const int status = finish(child);
  std::printf("exit status after quit: %d\n", status);
  return status == 0 ? 0 : 1;
}
