// velmora: the real terminal, the standard streams and the time-seeded random source around start-up.
#include <unistd.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "console/streams.h"
#include "driver/command_line.h"
#include "driver/data_file.h"
#include "driver/startup.h"
#include "terminal/terminal_console.h"
#include "text/random.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Help is answered before the terminal is touched.
  if (!args.empty() && velmora::is_help_request(args.front())) {
    std::cout << velmora::kUsageLine << '\n';
    return 0;
  }
  std::string why;
  std::unique_ptr<velmora::TerminalConsole> console = velmora::TerminalConsole::open(why);
  if (!console) {
    std::cerr << "velmora: " << why << '\n';
    return 1;
  }
  velmora::RunResult result;
  try {
    velmora::StandardStreams streams(*console, isatty(STDOUT_FILENO) == 1, isatty(STDIN_FILENO) == 1,
                                     std::cin, std::cout);
    velmora::SeededRandom random(0);
    result = velmora::run_velmora(args, *console, streams, random, velmora::program_directory());
    std::cout.flush();
  } catch (const std::exception& e) {
    result = {1, std::string("velmora: ") + e.what()};
  }
  console->restore();
  if (!result.error.empty()) std::cerr << result.error << '\n';
  return result.status;
}
