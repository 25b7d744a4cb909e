// File names and other outside text in messages, so that no byte of them acts on the terminal.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// name as it is when it holds no control character (bytes 0-31 and 127); otherwise in single quotes
// with each control character as an escape (\a \b \t \n \v \f \r, the others as three octal digits),
// and "\" and "'" as "\\" and "\'": 'x\033[2J\a'.
std::string quote_name(std::string_view name);

}  // namespace velmora
