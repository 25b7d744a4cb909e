// File names and other outside text in messages, so that no byte of them acts on the terminal.
#pragma once

#include <string>
#include <string_view>

#include "text/charset.h"

namespace velmora {

// name as it is when every byte of it is a printable character of the charset; otherwise in single
// quotes with each other byte as an escape (\a \b \t \n \v \f \r, the others as three octal digits
// a byte), and "\" and "'" as "\\" and "\'": 'x\033[2J\a'. Escaped are the bytes 0-31 and 127, and
// the controls of 128-159 as the charset writes them: U+0080-U+009F in UTF-8 ('a\302\233b') and a
// byte 0x80-0x9F that begins no UTF-8 character ('a\233b'; another such byte is left as it is, a
// replacement character on a UTF-8 terminal); in an 8-bit codeset each byte that is no printable
// character there (ISO-8859-1's 0x80-0x9F). The result is text in the charset.
std::string quote_name(std::string_view name, const Charset& charset);
// The same, in double quotes when it needs no escapes: "name".
std::string quote_word(std::string_view word, const Charset& charset);
// quote_name's text in UTF-8, for a message that Charset::from_utf8 writes out: so a file name shows
// in the charset's own characters (ä as ä in ISO-8859-1, not as the code page 437 byte E4 would be).
std::string quote_name_utf8(std::string_view name, const Charset& charset);

}  // namespace velmora
