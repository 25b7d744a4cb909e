#include "check/name_match.h"

#include <string>

#include "text/ascii_case.h"

namespace velmora {
namespace {

// Code page 437's letters beyond A-Z that have both cases: lower, upper.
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

char fold_letter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  for (const auto& pair : kCasePairs)
    if (byte == pair[0]) return static_cast<char>(pair[1]);
  return to_upper_ascii(c);
}

std::string loose_key(std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != ' ') key += fold_letter(c);
  return key;
}

}  // namespace

const Category* nearest_category(const PhraseDatabase& db, std::string_view name) {
  const std::string wanted = loose_key(name);
  for (const Category& category : db.categories)
    if (loose_key(category.name) == wanted) return &category;
  return nullptr;
}

}  // namespace velmora
