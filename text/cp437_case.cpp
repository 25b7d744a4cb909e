#include "text/cp437_case.h"

#include <array>

#include "text/ascii_case.h"

namespace velmora {
namespace {

// The small letters above ASCII that have a capital in code page 437, beside it.
constexpr unsigned char kCasePairs[][2] = {
    {0x87, 0x80},  // ç Ç
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
};

constexpr std::array<unsigned char, 256> make_upper() {
  std::array<unsigned char, 256> upper{};
  for (int b = 0; b < 256; ++b) upper[b] = static_cast<unsigned char>(to_upper_ascii(static_cast<char>(b)));
  for (const auto& pair : kCasePairs) upper[pair[0]] = pair[1];
  return upper;
}
constexpr std::array<unsigned char, 256> kUpper = make_upper();

}  // namespace

bool is_cp437_letter_or_digit(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
         (b >= 0x80 && b <= 0x9A) ||             // Ç ü é ... Ö Ü
         (b >= 0xA0 && b <= 0xA5) ||             // á í ó ú ñ Ñ
         (b >= 0xE0 && b <= 0xEE && b != 0xEC);  // α ß Γ π Σ σ µ τ Φ Θ Ω δ φ ε, not ∞
}

char to_upper_cp437(char c) {
  return static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
}

std::string to_upper_cp437(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = to_upper_cp437(c);
  return upper;
}

bool starts_with_ignoring_cp437_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (to_upper_cp437(text[i]) != to_upper_cp437(prefix[i])) return false;
  return true;
}

bool equals_ignoring_cp437_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && starts_with_ignoring_cp437_case(a, b);
}

}  // namespace velmora
