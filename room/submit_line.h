// The handling of an entered line.
#pragma once

#include <string>

#include "console/console.h"

namespace velmora {

enum class SubmitResult { kContinue, kQuit };

// Quit words, the alias command, the address prefix; echoes an addressed or plain line. A line echoed
// is left in text as echoed, its address removed, and its tag in sent_tag when that is given.
SubmitResult submit_line(Console& console, std::string& text, std::string& alias, std::string& current_tag,
                         std::string* sent_tag = nullptr);

}  // namespace velmora
