#include <csignal>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "check/check_command.h"
#include "text/random.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // A reader that has gone is a write error to report with status 2, not an end by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  velmora::SeededRandom random(static_cast<std::uint64_t>(std::time(nullptr)));
  return velmora::check_main(args, std::cout, std::cerr, random, velmora::Charset::of_locale());
}
