// The long options: --speed=X, --seed=N, --log=FILE, --quiet and --version.
#pragma once

#include <string>
#include <string_view>

#include "driver/run_state.h"

namespace velmora {

enum class LongOption {
  kApplied,    // a known option, now in the run state; an unknown name is ignored and counts as this
  kVersion,    // --version: the program writes its version and ends
  kMalformed,  // a value the option does not take; see complaint
};

// Handles one argument that begins with "--" (the help words are looked at before). On kMalformed,
// complaint is the line for standard error, naming the option and what it takes.
LongOption apply_long_option(std::string_view argument, RunState& state, std::string& complaint);

}  // namespace velmora
