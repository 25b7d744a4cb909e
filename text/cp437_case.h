// Letters of code page 437 and their case: A-Z, and the accented letters that have a case pair
// (ä/Ä, ö/Ö, å/Å, é/É, ü/Ü, æ/Æ, ç/Ç, ñ/Ñ). The others (à, ß, the Greek letters...) keep their case.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// A letter of code page 437 (A-Z, a-z, the accented letters, the Greek letters) or a digit 0-9.
bool is_cp437_letter_or_digit(char c);
// The capital of a letter that has one; any other byte as it is.
char to_upper_cp437(char c);
// text with each letter made its capital.
std::string to_upper_cp437(std::string_view text);

bool equals_ignoring_cp437_case(std::string_view a, std::string_view b);
bool starts_with_ignoring_cp437_case(std::string_view text, std::string_view prefix);

}  // namespace velmora
