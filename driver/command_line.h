// The command line: help requests and the option walk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run_state.h"
#include "room/levels.h"
#include "text/charset.h"
#include "text/decimal.h"

namespace velmora {

inline constexpr const char* kUsageLine = "VELMORA [-f<datafile>] [-n<name>] [-a<alias>] [-v<chatlevel>]";

// "/?" or "-?" exactly, or "/h", "-h", "--help" in any letter case.
bool is_help_request(std::string_view argument);

// A help request as the first argument, or "--help" (in any letter case) anywhere.
bool asks_for_help(const std::vector<std::string>& args);

// The answer to it: the usage line, the long options one a line, and where to read more.
std::string help_text();

struct CommandLineOutcome {
  enum Request { kRun, kVersion, kMalformed } request = kRun;
  std::string complaint;  // kMalformed: the line for standard error
};

// Walks the options (-f, -n with its following words, -a, -v applied to levels at once, the long
// options); anything else is ignored. It stops at --version or at a malformed long option. Names and
// aliases are text in charset, cut to their limits; the file names are bytes, kept whole.
CommandLineOutcome parse_arguments(const std::vector<std::string>& args, RunState& state, Levels& levels,
                                   const Charset& charset = Charset());

}  // namespace velmora
