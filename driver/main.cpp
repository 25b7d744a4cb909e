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
#include "console/streams.h"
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

// An end before the terminal is touched: its text on standard output, its line on standard error.
int end_early(const velmora::EarlyEnd& end, const velmora::Charset& charset) {
  velmora::OutputStreams out(std::cout, charset);
  out.write_out(end.out);
  out.flush_out();
  if (!end.error.empty()) write_error(charset, end.error);
  return with_output_checked(end.status);
}

// The data file is loaded before the terminal is touched, so that a file that cannot be loaded is
// told of before the prompts. With standard output elsewhere than the terminal its loading lines are
// written now, before the terminal is made raw; on the terminal, after the prompts.
std::optional<velmora::EarlyEnd> load(velmora::PreparedRun& run, const velmora::Charset& charset,
                                      bool out_is_terminal) {
  try {
    if (std::optional<velmora::EarlyEnd> refused =
            velmora::load_data_file(run, charset, velmora::program_directory(),
                                    [&](const std::string& line) { write_error(charset, line); }))
      return refused;
  } catch (const std::exception& e) {
    return velmora::EarlyEnd{1, {}, velmora::error_line(e.what())};
  }
  if (!out_is_terminal) {
    velmora::OutputStreams out(std::cout, charset);
    velmora::write_loading_lines(run, out);
    out.flush_out();
    velmora::wait_for_pipe_reader(STDOUT_FILENO);
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // A log or standard output whose reader has gone is a write error to report, not an end by
  // SIGPIPE that leaves the terminal raw.
  std::signal(SIGPIPE, SIG_IGN);
  // The locale's character set serves the arguments, the terminal and the standard streams alike.
  const velmora::Charset charset = velmora::Charset::of_locale();
  // Help, the version, a malformed option, a log file that cannot be opened and a data file that
  // cannot be loaded are answered before the terminal is touched; a FIFO as the log or the data file
  // is waited for then, with a word.
  std::variant<velmora::PreparedRun, velmora::EarlyEnd> prepared =
      velmora::prepare_run(args, charset, [&](const std::string& line) { write_error(charset, line); });
  if (const auto* end = std::get_if<velmora::EarlyEnd>(&prepared)) return end_early(*end, charset);
  velmora::PreparedRun& run = std::get<velmora::PreparedRun>(prepared);
  const bool out_is_terminal = isatty(STDOUT_FILENO) == 1;
  if (const std::optional<velmora::EarlyEnd> end = load(run, charset, out_is_terminal))
    return end_early(*end, charset);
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
    result = velmora::run_prepared(run, *console, streams, random);
    std::cout.flush();
    velmora::keep_write_reason(std::cout);
  } catch (const std::exception& e) {
    result = {1, velmora::error_line(e.what())};
  }
  console->restore();
  if (!result.error.empty()) write_error(charset, result.error);
  return with_output_checked(result.status);
}
