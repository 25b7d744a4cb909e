// Fits message text to the transcript's message column.
#pragma once

#include <string>

#include "console/layout.h"

namespace velmora {

// Breaks text in place into rows of at most 62 characters: at the last space among the first 62
// (the space starting the next row), else after the 62nd; each break is CR LF and 17 spaces.
void wrap_message(std::string& text);

}  // namespace velmora
