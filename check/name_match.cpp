#include "check/name_match.h"

#include <bit>
#include <cstddef>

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

// FNV-1a over the name with case folded and spaces left out.
std::uint32_t loose_hash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name)
    if (c != ' ') hash = (hash ^ static_cast<unsigned char>(fold_letter(c))) * 16777619u;
  return hash;
}

bool loosely_equal(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;; ++i, ++j) {
    while (i < a.size() && a[i] == ' ') ++i;
    while (j < b.size() && b[j] == ' ') ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (fold_letter(a[i]) != fold_letter(b[j])) return false;
  }
}

std::size_t bucket_count_for(std::size_t entries) {
  return std::bit_ceil(std::max<std::size_t>(entries, 1));
}

}  // namespace

const Category* NearestNames::nearest(std::string_view name) {
  const std::size_t n = db_.categories.size();
  if (!indexed_) {
    // Counted, then filled from the back, so the numbers of a bucket stay in file order.
    const std::size_t buckets = bucket_count_for(n);
    loose_.begin.assign(buckets + 1, 0);
    for (const Category& category : db_.categories) ++loose_.begin[loose_hash(category.name) & (buckets - 1)];
    for (std::size_t b = 1; b <= buckets; ++b) loose_.begin[b] += loose_.begin[b - 1];
    loose_.number.resize(n);
    for (std::size_t c = n; c-- > 0;)
      loose_.number[--loose_.begin[loose_hash(db_.categories[c].name) & (buckets - 1)]] =
          static_cast<std::uint32_t>(c);
    indexed_ = true;
  }
  const std::size_t bucket = loose_hash(name) & (loose_.begin.size() - 2);
  for (std::uint32_t i = loose_.begin[bucket]; i < loose_.begin[bucket + 1]; ++i)
    if (loosely_equal(db_.categories[loose_.number[i]].name, name)) return &db_.categories[loose_.number[i]];
  return nullptr;
}

}  // namespace velmora
