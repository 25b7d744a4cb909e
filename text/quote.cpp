#include "text/quote.h"

#include "text/cp437.h"

namespace velmora {
namespace {

// What begins text: a character that is shown as it is, or bytes that are escaped.
struct Piece {
  std::size_t length;
  bool escaped;
};

// In an 8-bit codeset a byte is a character, printable or not. In UTF-8 a character is printable
// unless it is a control (U+0000-U+001F, U+007F-U+009F); of bytes that begin no character, those of
// 0x80-0x9F are escaped, being controls to a terminal that reads 8-bit ones (0x9B begins a control
// sequence there), and the others left as they are, which no terminal takes for a control.
Piece first_piece(std::string_view text, const Charset& charset) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (!charset.is_utf8()) return {1, !charset.prints_byte(lead)};
  if (lead < 0x80) return {1, lead < 0x20 || lead == 0x7F};
  const auto length = static_cast<std::size_t>(utf8_length(lead));
  if (length > 0 && length <= text.size()) {
    if (const std::optional<char32_t> c = utf8_char(text.substr(0, length))) return {length, *c <= 0x9F};
  }
  return {1, lead <= 0x9F};
}

bool has_escape(std::string_view name, const Charset& charset) {
  for (std::size_t i = 0; i < name.size();) {
    const Piece piece = first_piece(name.substr(i), charset);
    if (piece.escaped) return true;
    i += piece.length;
  }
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
  if (!has_escape(name, charset)) return std::string(name);
  std::string quoted = "'";
  for (std::size_t i = 0; i < name.size();) {
    const Piece piece = first_piece(name.substr(i), charset);
    for (std::size_t k = i; k < i + piece.length; ++k) {
      if (piece.escaped) {
        append_escape(quoted, name[k]);
        continue;
      }
      if (name[k] == '\\' || name[k] == '\'') quoted += '\\';
      quoted += name[k];
    }
    i += piece.length;
  }
  return quoted + "'";
}

std::string quote_word(std::string_view word, const Charset& charset) {
  std::string quoted = quote_name(word, charset);
  return quoted == word ? "\"" + quoted + "\"" : quoted;
}

std::string quote_name_utf8(std::string_view name, const Charset& charset) {
  return charset.to_utf8(quote_name(name, charset));
}

}  // namespace velmora
