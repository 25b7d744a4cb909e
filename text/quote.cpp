/*
 * Makes a name with control characters printable on one line. A name without them comes back
 * unchanged; otherwise it is put in single quotes with its controls as backslash escapes. The
 * charset decides which bytes above 127 are controls.
 */
#include "text/quote.h"

namespace velmora {
namespace {

// The length of the control character at the start of text (0 when it begins with none): 128-159
// are controls as the charset writes them, two bytes C2 80-9F in UTF-8, one byte otherwise.
std::size_t control_length(std::string_view text, bool utf8) {
  // Byte 0 is read unchecked, so text must not be empty; the callers stay below the name's size.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (byte(0) < 0x20 || byte(0) == 0x7F) return 1;
  if (!utf8) return byte(0) >= 0x80 && byte(0) <= 0x9F ? 1 : 0;
  // C2 85 gives 2, but C2 A0, the no-break space, gives 0.
  return byte(0) == 0xC2 && text.size() > 1 && byte(1) >= 0x80 && byte(1) <= 0x9F ? 2 : 0;
}

bool has_control(std::string_view name, bool utf8) {
  for (std::size_t i = 0; i < name.size(); ++i)
    if (control_length(name.substr(i), utf8) > 0) return true;
  return false;
}

void append_escape(std::string& quoted, char c) {
  switch (c) {
    case '\a':
      quoted += "\\a";
      return;
    case '\b':
      quoted += "\\b";
      return;
    case '\t':
      quoted += "\\t";
      return;
    case '\n':
      quoted += "\\n";
      return;
    case '\v':
      quoted += "\\v";
      return;
    case '\f':
      quoted += "\\f";
      return;
    case '\r':
      quoted += "\\r";
      return;
  }
  // Three octal digits, padded with zeros, so a digit that follows in the name stays separate:
  // 0x1B becomes \033.
  const auto byte = static_cast<unsigned char>(c);
  quoted += '\\';
  quoted += static_cast<char>('0' + (byte >> 6));
  quoted += static_cast<char>('0' + ((byte >> 3) & 7));
  quoted += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string quote_name(std::string_view name, const Charset& charset) {
  const bool utf8 = charset.is_utf8();
  if (!has_control(name, utf8)) return std::string(name);
  std::string quoted = "'";
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t control = control_length(name.substr(i), utf8);
    // A two-byte control is escaped byte by byte: C2 85 becomes \302\205.
    for (std::size_t k = 0; k < control; ++k) append_escape(quoted, name[i + k]);
    if (control > 0) {
      i += control;
      continue;
    }
    if (name[i] == '\\' || name[i] == '\'') quoted += '\\';
    quoted += name[i++];
  }
  return quoted + "'";
}

}  // namespace velmora
