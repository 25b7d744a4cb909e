// Runs the real program in a pseudo-terminal and measures it from outside.
//   session_bench idle SECONDS PROGRAM DATAFILE   no keys: line spacing, bytes, wake-ups, system
//                                                 calls, CPU, memory, each beside a loop that only
//                                                 polls its terminal with the 16/32 ms pauses
//   session_bench soak SECONDS PROGRAM DATAFILE   random keys, pastes and sequences, then quit
//   session_bench echo SECONDS PROGRAM DATAFILE   the time from a typed key to its echo, at three
//                                                 paces, beside a program that echoes at once
// Not a test: it prints figures. System calls are counted by strace when it is on PATH.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "terminal/terminal_io.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Child {
  pid_t pid = -1;
  int master = -1;
};

// Runs argv in a new 80x25 pseudo-terminal.
Child spawn(const std::vector<std::string>& argv) {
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
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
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
  if (!velmora::write_until(fd, bytes.data(), bytes.size(), velmora::kNoDeadline)) {
    std::perror("session_bench: the keys cannot be written");
    std::exit(1);
  }
}

// Reads what the child has written so far and throws it away.
void drain(const Child& child) {
  char buffer[65536];
  while (read(child.master, buffer, sizeof buffer) > 0) {
  }
}

int finish(const Child& child) {
  send(child.master, std::string(600, '\x7f') + "quit\r");  // Backspace empties any typed line first
  int status = 0;
  for (int i = 0; i < 500; ++i) {
    if (waitpid(child.pid, &status, WNOHANG) == child.pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    drain(child);
    usleep(10000);
  }
  kill(child.pid, SIGKILL);
  return -1;
}

// A baseline has nothing to end it but a kill.
void kill_baseline(const Child& baseline) {
  kill(baseline.pid, SIGKILL);
  waitpid(baseline.pid, nullptr, 0);
}

// What the kernel counts for a process: CPU time and how often it went to sleep or was taken off.
struct Usage {
  double cpu_seconds = 0;
  long wake_ups = 0;
};

Usage usage_of(pid_t pid) {
  Usage u;
  // schedstat gives CPU time in nanoseconds; stat's clock ticks are too coarse for an idle loop.
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  std::uint64_t ns = 0;
  u.cpu_seconds = schedstat >> ns ? static_cast<double>(ns) / 1e9 : cpu_seconds(pid);
  u.wake_ups = status_kib(pid, "voluntary_ctxt_switches:") + status_kib(pid, "nonvoluntary_ctxt_switches:");
  return u;
}

Usage operator-(const Usage& a, const Usage& b) {
  return {a.cpu_seconds - b.cpu_seconds, a.wake_ups - b.wake_ups};
}

// The baseline: a loop that only polls its terminal with the chat loop's pauses and reads what comes.
int poll_baseline() {
  std::srand(1);
  char buffer[512];
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (poll(&p, 1, (std::rand() % 2 + 1) * 16) > 0 && read(STDIN_FILENO, buffer, sizeof buffer) == 0)
      return 0;
  }
}

// The echo baseline: a raw terminal that writes back each byte as soon as it is read.
int echo_baseline() {
  termios mode{};
  tcgetattr(STDIN_FILENO, &mode);
  cfmakeraw(&mode);
  tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  char buffer[512];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) return 0;
    if (write(STDOUT_FILENO, buffer, static_cast<std::size_t>(n)) != n) return 1;
  }
}

// Types backquotes, which no transcript line of the shipped data holds, and times each one's echo.
// Each key makes the line longer, so each one changes the screen; every 40 keys Backspace empties
// it again. Returns the latencies in milliseconds, sorted.
std::vector<double> echo_latencies(const Child& child, double seconds) {
  std::mt19937 rng(99);
  std::vector<double> latencies;
  char buffer[65536];
  const Clock::time_point start = Clock::now();
  for (int typed_keys = 1; seconds_since(start) < seconds; ++typed_keys) {
    usleep(20000 + rng() % 60000);
    drain(child);
    const Clock::time_point typed = Clock::now();
    send(child.master, "`");
    for (bool seen = false; !seen && seconds_since(typed) < 2.0;) {
      pollfd p{child.master, POLLIN, 0};
      poll(&p, 1, 100);
      const ssize_t n = read(child.master, buffer, sizeof buffer);
      if (n > 0 &&
          std::string_view(buffer, static_cast<std::size_t>(n)).find('`') != std::string_view::npos) {
        latencies.push_back(1000 * seconds_since(typed));
        seen = true;
      }
    }
    if (typed_keys % 40 == 0) {
      send(child.master, std::string(40, '\x7f'));
      usleep(500000);
    }
  }
  std::sort(latencies.begin(), latencies.end());
  return latencies;
}

double percentile(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1,
                         static_cast<std::size_t>(share * static_cast<double>(sorted.size())))];
}

void report_echo(const std::string& program, const std::string& data_file, double seconds) {
  const Child baseline = spawn({"/proc/self/exe", "echo-baseline"});
  usleep(200000);
  const std::vector<double> at_once = echo_latencies(baseline, std::min(seconds, 10.0));
  kill_baseline(baseline);
  std::printf("%-22s %8s %8s %8s %8s   %s\n", "echo latency, ms", "keys", "median", "90th", "99th",
              "median and 90th as a ratio to the baseline");
  std::printf("%-22s %8zu %8.2f %8.2f %8.2f\n", "echo at once", at_once.size(), percentile(at_once, 0.5),
              percentile(at_once, 0.9), percentile(at_once, 0.99));
  for (const char* speed : {"--speed=1", "--speed=0.1", "--speed=10"}) {
    const Child child = spawn({program, "-nMittari Mies", "-aMITTARI", "-f" + data_file, speed});
    usleep(1500000);  // start-up
    const std::vector<double> typed = echo_latencies(child, seconds);
    const double median = percentile(typed, 0.5), p90 = percentile(typed, 0.9);
    std::printf("%-22s %8zu %8.2f %8.2f %8.2f   %.1f, %.1f (goal: median under 3 ms, 90th under 8 ms)\n",
                (std::string("velmora ") + speed).c_str(), typed.size(), median, p90, percentile(typed, 0.99),
                median / std::max(percentile(at_once, 0.5), 1e-3),
                p90 / std::max(percentile(at_once, 0.9), 1e-3));
    if (finish(child) != 0) std::printf("  (exit status after quit was not 0)\n");
  }
}

bool strace_available() {
  return std::system("command -v strace >/dev/null 2>&1") == 0;
}

// System calls of a process while `watching` runs, by name, from strace's summary.
template <class Watching>
std::vector<std::map<std::string, long>> count_system_calls(const std::vector<pid_t>& pids,
                                                            Watching&& watching) {
  std::vector<pid_t> tracers;
  std::vector<std::string> files;
  for (pid_t pid : pids) {
    files.push_back("/tmp/session_bench_strace." + std::to_string(pid));
    const pid_t tracer = fork();
    if (tracer == 0) {
      const std::string p = std::to_string(pid);
      execlp("strace", "strace", "-q", "-c", "-o", files.back().c_str(), "-p", p.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    tracers.push_back(tracer);
  }
  usleep(300000);  // attached
  watching();
  std::vector<std::map<std::string, long>> counts;
  for (std::size_t i = 0; i < pids.size(); ++i) {
    kill(tracers[i], SIGINT);
    waitpid(tracers[i], nullptr, 0);
    std::ifstream summary(files[i]);
    std::map<std::string, long> calls;
    std::string line;
    while (std::getline(summary, line)) {
      std::istringstream fields(line);
      std::vector<std::string> f;
      for (std::string w; fields >> w;) f.push_back(w);
      if (f.size() < 5 || f.size() > 6 || f[0].starts_with('-') || f.back() == "total" ||
          f.back() == "syscall")
        continue;
      calls[f.back()] = std::atol(f[3].c_str());
    }
    std::remove(files[i].c_str());
    counts.push_back(calls);
  }
  return counts;
}

long total_calls(const std::map<std::string, long>& calls) {
  long total = 0;
  for (const auto& [name, n] : calls) total += n;
  return total;
}

std::string per_second_by_name(const std::map<std::string, long>& calls, double seconds) {
  std::string text;
  char item[64];
  for (const auto& [name, n] : calls) {
    std::snprintf(item, sizeof item, "%s%s %.1f", text.empty() ? "" : ", ", name.c_str(), n / seconds);
    text += item;
  }
  return text;
}

void print_row(const char* what, double program, double baseline, const char* goal) {
  std::printf("%-26s %12.3f %12.3f %8.2f   %s\n", what, program, baseline,
              baseline > 0 ? program / baseline : 0.0, goal);
}

// Prints the figures of the watched time and returns the mean interval between the lines written.
// A line is a room event (one every 1.2 s) or, with reply categories in the file, an answer of one
// virtual user to another, written at its own time: each is a wake-up of its own.
double report_idle(const std::vector<Burst>& bursts, double seconds, const Child& child, const Usage& program,
                   const Usage& baseline) {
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
  // The room's pace at --speed=1: 50 passes to an event of every 1.2 s.
  const double passes_per_second = 50 / 1.2;
  const double idle_passes = passes_per_second * (seconds - 1) - events.size();
  const double measured = seconds - 1;
  std::printf("lines: %zu, mean interval %.3f s (goal without answers between users: 1.2 s +- 2 %%)\n",
              events.size(), interval);
  std::printf("bytes per line: %.1f\n", events.empty() ? 0.0 : double(event_bytes) / events.size());
  std::printf("bytes per idle pass: %.3f (%zu bytes in %zu other writes)\n",
              idle_passes > 0 ? other_bytes / idle_passes : 0.0, other_bytes, other_bursts);
  std::printf("peak RSS: %ld KiB\n\n", status_kib(child.pid, "VmHWM:"));
  std::printf("%-26s %12s %12s %8s\n", "idle, measured together", "velmora", "poll loop", "ratio");
  print_row("wake-ups per second", program.wake_ups / measured, baseline.wake_ups / measured, "");
  print_row("wake-ups per line", program.wake_ups / measured * interval,
            baseline.wake_ups / measured * interval, "goal: velmora at most 3");
  print_row("CPU ms per second", 1000 * program.cpu_seconds / measured,
            1000 * baseline.cpu_seconds / measured, "goal: ratio at most 0.20");
  return interval;
}

void report_system_calls(const std::vector<std::map<std::string, long>>& counts, double seconds,
                         double interval) {
  const double program = total_calls(counts[0]) / seconds, baseline = total_calls(counts[1]) / seconds;
  print_row("system calls per second", program, baseline, "");
  print_row("system calls per line", program * interval, baseline * interval, "goal: velmora at most 4");
  std::printf("  velmora:   %s\n  poll loop: %s\n", per_second_by_name(counts[0], seconds).c_str(),
              per_second_by_name(counts[1], seconds).c_str());
}

// Idle: the room alone, beside the poll loop, then the system calls of both.
void measure_idle(const Child& child, double seconds) {
  // The baseline runs beside the program, so both see the same machine at the same time.
  const Child baseline = spawn({"/proc/self/exe", "poll-baseline"});
  Usage program_start, baseline_start;
  bool started = false;
  const Clock::time_point begin = Clock::now();
  const auto bursts = watch(child, seconds, [&](int) {
    if (started || seconds_since(begin) < 1.0) return;  // after start-up
    program_start = usage_of(child.pid);
    baseline_start = usage_of(baseline.pid);
    started = true;
  });
  const double interval = report_idle(bursts, seconds, child, usage_of(child.pid) - program_start,
                                      usage_of(baseline.pid) - baseline_start);
  if (strace_available()) {
    // Traced apart from the figures above: ptrace stops slow both processes down.
    const double traced = std::min(seconds - 1, 20.0);
    const auto counts =
        count_system_calls({child.pid, baseline.pid}, [&] { watch(child, traced, [](int) {}); });
    report_system_calls(counts, traced, interval);
  } else {
    std::printf("system calls: not counted, strace is not on PATH\n");
  }
  kill_baseline(baseline);
}

// Soak: random keys, pastes and sequences for `seconds`; the memory at 30 s and at the end.
void soak(const Child& child, double seconds) {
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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "poll-baseline") return poll_baseline();
  if (argc == 2 && std::string(argv[1]) == "echo-baseline") return echo_baseline();
  if (argc != 5) {
    std::fprintf(stderr, "usage: session_bench idle|soak|echo SECONDS PROGRAM DATAFILE\n");
    return 2;
  }
  const std::string mode = argv[1];
  const double seconds = std::atof(argv[2]);
  if (mode == "echo") {
    report_echo(argv[3], argv[4], seconds);
    return 0;
  }
  const Child child = spawn({argv[3], "-nMittari Mies", "-aMITTARI", std::string("-f") + argv[4]});

  if (mode == "idle")
    measure_idle(child, seconds);
  else
    soak(child, seconds);
  const int status = finish(child);
  std::printf("exit status after quit: %d\n", status);
  return status == 0 ? 0 : 1;
}
