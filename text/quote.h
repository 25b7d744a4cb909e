// File names and other outside text in messages, so that no byte of them acts on the terminal.
#pragma once

#include <string>
#include <string_view>

#include "text/charset.h"

namespace velmora {

// name as it is when it holds no control character; otherwise in single quotes with each control
// character as an escape (\a \b \t \n \v \f \r, the others as three octal digits a byte), and "\"
// and "'" as "\\" and "\'": 'x\033[2J\a'. The control characters are the bytes 0-31 and 127, and
// those of 128-159 as the charset writes them: U+0080-U+009F in UTF-8 ('a\302\233b'), the bytes
// 0x80-0x9F in an 8-bit codeset ('a\233b').
std::string quote_name(std::string_view name, const Charset& charset);

}  // namespace velmora
