// The command line: help requests and the option walk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run_state.h"
#include "room/levels.h"
#include "text/decimal.h"

namespace velmora {

inline constexpr const char* kUsageLine = "VELMORA [-f<datafile>] [-n<name>] [-a<alias>] [-v<chatlevel>]";

// "/?" or "-?" exactly, or "/h", "-h", "--help" in any letter case.
bool is_help_request(std::string_view argument);

// Walks the options (-f, -n with its following words, -a, -v applied to levels at once); anything
// else is ignored. Names and aliases are outside text, cut to their limits; the file name is kept whole.
void parse_arguments(const std::vector<std::string>& args, RunState& state, Levels& levels);

}  // namespace velmora
