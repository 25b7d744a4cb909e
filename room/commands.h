// The commands of the entered line: "/" and a command word at the start of the line.
#pragma once

#include <string>

#include "console/console.h"
#include "room/room.h"

namespace velmora {

// A line that begins with "/" and a word is a command: runs it (an unknown word says so), its rows
// written from the cursor's row as local notices, and returns true. A line that begins with "//"
// is no command: one "/" is taken off it. Any other line is left as it is.
bool run_command(Console& console, const Room& room, std::string& line);

}  // namespace velmora
