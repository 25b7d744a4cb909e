// velmora: the real terminal, the standard streams and the time-seeded random source around start-up.
#include <unistd.h>

#include <csignal>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/standard_output.h"
#include "driver/data_file.h"
#include "driver/pipe_reader.h"
#include "driver/program_name.h"
#include "driver/startup.h"
#include "terminal/terminal_console.h"
#include "text/charset.h"
#include "text/random.h"

namespace {

constexpr int kStatusWriteError = 1;

// Standard output's last word: a write that failed there turns a good status into a failure.
int with_output_checked(int status) {
  if (!velmora::flush_standard_output(velmora::kProgramName)) return status == 0 ? kStatusWriteError : status;
  return status;
}

void write_error(const velmora::Charset& charset, const std::string& line) {
  std::cerr << charset.from_utf8(line) << '\n';
}

// Standard output elsewhere than the terminal: the data file is loaded before the terminal is made
// raw, so that a reader that shows the loading lines on the terminal (velmora | cat) shows them as
// lines. A file that cannot be loaded gives the program's status.
std::optional<int> load_for_other_output(velmora::PreparedRun& run, const velmora::Charset& charset) {
  std::optional<velmora::RunResult> refused;
  try {
    refused = velmora::load_before_terminal(run, std::cout, charset, velmora::program_directory());
  } catch (const std::exception& e) {
    refused = velmora::RunResult{1, velmora::error_line(e.what())};
  }
  if (!refused) {
    velmora::wait_for_pipe_reader(STDOUT_FILENO);
    return std::nullopt;
  }
  write_error(charset, refused->error);
  return with_output_checked(refused->status);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // A log or standard output whose reader has gone is a write error to report, not an end by
  // SIGPIPE that leaves the terminal raw.
  std::signal(SIGPIPE, SIG_IGN);
  // The locale's character set serves the arguments, the terminal and the standard streams alike.
  const velmora::Charset charset = velmora::Charset::of_locale();
  // Help, the version, a malformed option, a log file that cannot be opened and a FIFO data file that
  // cannot be read are answered before the terminal is touched; a FIFO as the log or the data file is
  // waited for then, with a word.
  std::variant<velmora::PreparedRun, velmora::EarlyEnd> prepared =
      velmora::prepare_run(args, charset, [&](const std::string& line) { write_error(charset, line); });
  if (const auto* end = std::get_if<velmora::EarlyEnd>(&prepared)) {
    std::cout << end->out;
    if (!end->error.empty()) write_error(charset, end->error);
    return with_output_checked(end->status);
  }
  velmora::PreparedRun& run = std::get<velmora::PreparedRun>(prepared);
  const bool out_is_terminal = isatty(STDOUT_FILENO) == 1;
  if (!out_is_terminal) {
    if (const std::optional<int> status = load_for_other_output(run, charset)) return *status;
  }
  std::string why;
  std::unique_ptr<velmora::TerminalConsole> console = velmora::TerminalConsole::open(why);
  if (!console) {
    write_error(charset, velmora::error_line(why));
    return 1;
  }
  velmora::RunResult result;
  try {
    const velmora::StreamSetup streams{out_is_terminal, isatty(STDIN_FILENO) == 1, std::cin, std::cout,
                                       charset};
    velmora::SeededRandom random(0);
    result = velmora::run_prepared(run, *console, streams, random, velmora::program_directory());
    std::cout.flush();
    velmora::keep_write_reason(std::cout);
  } catch (const std::exception& e) {
    result = {1, velmora::error_line(e.what())};
  }
  console->restore();
  if (!result.error.empty()) write_error(charset, result.error);
  return with_output_checked(result.status);
}
