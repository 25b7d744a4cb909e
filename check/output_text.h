// Data text on its way out of the checker.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// For a terminal (utf8) every byte becomes its code page 437 glyph in UTF-8, so no byte of data acts
// as a control code; otherwise the code page 437 bytes are kept as they are.
std::string output_text(std::string_view cp437, bool utf8);

}  // namespace velmora
