// velmora: the real terminal, the standard streams and the time-seeded random source around start-up.
#include <unistd.h>

#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "console/standard_output.h"
#include "driver/data_file.h"
#include "driver/startup.h"
#include "terminal/terminal_console.h"
#include "text/charset.h"
#include "text/random.h"

namespace {

constexpr int kStatusWriteError = 1;

// Standard output's last word: a write that failed there turns a good status into a failure.
int with_output_checked(int status) {
  if (!velmora::flush_standard_output("velmora")) return status == 0 ? kStatusWriteError : status;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // A log or standard output whose reader has gone is a write error to report, not an end by
  // SIGPIPE that leaves the terminal raw.
  std::signal(SIGPIPE, SIG_IGN);
  // The locale's character set serves the arguments, the terminal and the standard streams alike.
  const velmora::Charset charset = velmora::Charset::of_locale();
  // Help, the version, a malformed option and a log file that cannot be opened are answered before
  // the terminal is touched; a FIFO as the log or the data file is waited for then, with a word.
  std::variant<velmora::PreparedRun, velmora::EarlyEnd> prepared = velmora::prepare_run(
      args, charset, [&](const std::string& line) { std::cerr << charset.from_utf8(line) << std::endl; });
  if (const auto* end = std::get_if<velmora::EarlyEnd>(&prepared)) {
    std::cout << end->out;
    if (!end->error.empty()) std::cerr << charset.from_utf8(end->error) << '\n';
    return with_output_checked(end->status);
  }
  std::string why;
  std::unique_ptr<velmora::TerminalConsole> console = velmora::TerminalConsole::open(why);
  if (!console) {
    std::cerr << charset.from_utf8("velmora: " + why) << '\n';
    return 1;
  }
  velmora::RunResult result;
  try {
    const velmora::StreamSetup streams{isatty(STDOUT_FILENO) == 1, isatty(STDIN_FILENO) == 1, std::cin,
                                       std::cout, charset};
    velmora::SeededRandom random(0);
    result = velmora::run_prepared(std::get<velmora::PreparedRun>(prepared), *console, streams, random,
                                   velmora::program_directory());
    std::cout.flush();
    velmora::keep_write_reason(std::cout);
  } catch (const std::exception& e) {
    result = {1, std::string("velmora: ") + e.what()};
  }
  console->restore();
  if (!result.error.empty()) std::cerr << charset.from_utf8(result.error) << '\n';
  return with_output_checked(result.status);
}
