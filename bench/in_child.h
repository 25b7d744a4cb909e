// A measurement in a child process of its own, so that its peak memory is its own alone.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>

namespace bench {

// What a measurement in a child gives back: its time, the growth of its peak memory, and what it adds.
template <class Extra>
struct ChildFigures {
  double seconds = 0;
  double peak_bytes = 0;
  Extra extra{};
};

// Runs what(extra) in a child process and sends its figures back through a pipe; nullopt when what
// returns false or the child fails. Extra must be trivially copyable.
template <class Extra, class What>
std::optional<ChildFigures<Extra>> in_child(What what) {
  auto peak_kib = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return std::nullopt;
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    const long before = peak_kib();
    const auto start = std::chrono::steady_clock::now();
    ChildFigures<Extra> figures;
    const bool ok = what(figures.extra);
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.peak_bytes = static_cast<double>(peak_kib() - before) * 1024.0;
    if (!ok || write(pipe_ends[1], &figures, sizeof figures) != sizeof figures) _exit(1);
    _exit(0);
  }
  close(pipe_ends[1]);
  ChildFigures<Extra> figures;
  const bool got = read(pipe_ends[0], &figures, sizeof figures) == sizeof figures;
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return figures;
}

}  // namespace bench
