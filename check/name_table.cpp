#include "check/name_table.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "text/ascii_case.h"

namespace velmora {
namespace {

// Eight bytes at a time, each with its 0x20 bit cleared: names equal with the letter case of A-Z ignored
// hash alike, and the few others that clearing it makes alike ("@" and "`") are told apart by comparing.
std::uint32_t folded_hash(std::string_view name) {
  constexpr std::uint64_t kCaseBits = ~0x2020202020202020ULL;
  std::uint64_t hash = name.size();
  for (std::size_t at = 0; at < name.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, name.data() + at, std::min<std::size_t>(8, name.size() - at));
    hash = (hash ^ (word & kCaseBits)) * 0x9E3779B97F4A7C15ULL;
    hash ^= hash >> 29;
  }
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

NameTable::NameTable(std::span<const Category> categories)
    : categories_(categories),
      slots_(std::bit_ceil(2 * categories.size() + 2)),
      first_of_name_(categories.size()) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t c = 0; c < categories.size(); ++c) {
    const std::string_view name = categories[c].name;
    const std::uint32_t hash = folded_hash(name);
    std::size_t at = hash & mask;
    while (slots_[at].category_plus_one != 0) {
      const std::uint32_t earlier = slots_[at].category_plus_one - 1;
      if (slots_[at].hash == hash && equals_ignoring_ascii_case(categories[earlier].name, name)) break;
      at = (at + 1) & mask;
    }
    if (slots_[at].category_plus_one == 0) slots_[at] = {hash, static_cast<std::uint32_t>(c + 1)};
    first_of_name_[c] = static_cast<int>(slots_[at].category_plus_one - 1);
  }
}

int NameTable::find(std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  const std::uint32_t hash = folded_hash(name);
  for (std::size_t at = hash & mask; slots_[at].category_plus_one != 0; at = (at + 1) & mask) {
    const std::uint32_t c = slots_[at].category_plus_one - 1;
    if (slots_[at].hash == hash && equals_ignoring_ascii_case(categories_[c].name, name))
      return static_cast<int>(c);
  }
  return kNoCategory;
}

}  // namespace velmora
