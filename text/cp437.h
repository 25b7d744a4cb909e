// Code page 437: the glyph of every byte, and the conversion of outside text into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The Unicode character drawn for a byte (0 is drawn as a blank).
char32_t cp437_to_unicode(std::uint8_t byte);
// The byte whose glyph is c, or -1 when code page 437 has none (U+0020 gives 32, not 0). The glyphs of
// 7, 8, 10 and 13 give -1 too: as bytes they would ring, move back or end the line instead of being drawn.
int unicode_to_cp437(char32_t c);
// The UTF-8 of a byte's glyph.
std::string cp437_glyph_utf8(std::uint8_t byte);
void append_utf8(std::string& out, char32_t c);

// How many bytes a UTF-8 character with this first byte has (1 for ASCII); 0 when no character
// begins with it.
int utf8_length(unsigned char lead);
// The character of `bytes` when they are exactly one valid UTF-8 character.
std::optional<char32_t> utf8_char(std::string_view bytes);
// The byte whose glyph is the one UTF-8 character of `bytes`; nothing when they are not one valid
// character or code page 437 has no glyph for it.
std::optional<std::uint8_t> utf8_char_to_cp437(std::string_view bytes);

// Text from outside the program: valid UTF-8 holding non-ASCII characters is converted
// (characters code page 437 lacks become "?"); anything else is code page 437 already.
std::string outside_text_to_cp437(std::string_view text);
// The same in place: converts the size bytes at text and returns their new size, never larger.
std::size_t outside_text_to_cp437_in_place(char* text, std::size_t size);

// Converts UTF-8 text into out, which has room for as many bytes as text (and may be text itself), as
// outside_text_to_cp437 does, judging it as it goes: the size written, or nothing when text is not
// UTF-8 (out then holds a part of it, converted).
std::optional<std::size_t> utf8_to_cp437(std::string_view text, char* out);

// What outside text is: ASCII alone, UTF-8 that outside_text_to_cp437 converts, or code page 437 already.
enum class OutsideText { kAscii, kUtf8, kCp437 };
OutsideText classify_outside_text(std::string_view text);

}  // namespace velmora
