// The program's entry after the platform is set up: command line, prompts, loading, the room, the loop.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "console/streams.h"
#include "text/random.h"

namespace velmora {

struct RunResult {
  int status = 0;
  std::string error;  // one line for standard error, shown after the terminal is restored
};

// args are the arguments after the program name; program_dir is where the data file is looked for
// beside the program. The random source is seeded here with the time in seconds.
RunResult run_velmora(const std::vector<std::string>& args, Console& console, Streams& streams,
                      Random& random, const std::string& program_dir);

}  // namespace velmora
