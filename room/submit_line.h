// The handling of an entered line.
#pragma once

#include <string>

#include "console/console.h"

namespace velmora {

enum class SubmitResult { kContinue, kQuit };

// Quit words, the alias command, the address prefix; echoes an addressed or plain line.
SubmitResult submit_line(Console& console, std::string& text, std::string& alias, std::string& current_tag);

}  // namespace velmora
