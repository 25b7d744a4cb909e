// How the program names itself in the lines it writes: its version line and its error lines.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::string_view kProgramName = "velmora";

// "velmora " and the version of the build.
std::string version_line();

// A line for standard error: "velmora: " and what.
std::string error_line(std::string_view what);

}  // namespace velmora
