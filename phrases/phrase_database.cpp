#include "phrases/phrase_database.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "text/ascii_case.h"

namespace velmora {
namespace {

std::string upper_ascii(std::string_view name) {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), to_upper_ascii);
  return key;
}

// The order of the keys, byte by byte as unsigned, with the letters a-z taken as capitals: a key, all
// capitals already, stands where the names equal to it in that case would.
bool before_ignoring_ascii_case(std::string_view a, std::string_view b) {
  // Must agree with the sort of the index, and std::string compares characters as unsigned. With a
  // signed char, 0x84 would come before 'A' and the binary search could miss names.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(to_upper_ascii(x)) < static_cast<unsigned char>(to_upper_ascii(y));
  });
}

// The first eight characters of a name, a-z as capitals, as a number that orders names as the keys
// are ordered: byte by byte as unsigned, the first the highest, a shorter name padded with zeros.
std::uint64_t key_start(std::string_view name) {
  std::uint64_t start = 0;
  for (std::size_t i = 0; i < 8; ++i)
    start = start << 8 | (i < name.size() ? static_cast<unsigned char>(to_upper_ascii(name[i])) : 0);
  return start;
}

// The first of the sorted starts that is not below start (their number if none). The halving takes
// no branch on a comparison: for names in no order a processor could foresee none.
std::size_t first_not_below(const std::vector<std::uint64_t>& starts, std::uint64_t start) {
  if (starts.empty()) return 0;
  std::size_t base = 0;
  for (std::size_t n = starts.size(); n > 1; n -= n / 2)
    base = starts[base + n / 2] < start ? base + n / 2 : base;
  return base + (starts[base] < start ? 1 : 0);
}

}  // namespace

std::string_view PhraseLines::at(std::size_t k) const {
  if (k >= lines_.size()) throw std::out_of_range("no phrase line " + std::to_string(k));
  return (*this)[k];
}

PhraseDatabase::PhraseDatabase(ByteBlock text, std::int32_t category_count,
                               std::vector<Category> in_file_order, std::vector<LineSpan> lines,
                               std::vector<int> line_numbers)
    : count(category_count),
      categories(in_file_order.data(), in_file_order.size()),  // moving the vector keeps its elements
      text_(std::move(text)),
      categories_(std::move(in_file_order)),
      lines_(std::move(lines)),
      line_numbers_(std::move(line_numbers)) {
  by_name_.reserve(categories_.size());
  for (const Category& category : categories_) by_name_.push_back({upper_ascii(category.name), &category});
  std::sort(by_name_.begin(), by_name_.end(), [](const NameEntry& a, const NameEntry& b) {
    return std::tie(a.key, a.category) < std::tie(b.key, b.category);
  });
  key_starts_.reserve(by_name_.size());
  for (const NameEntry& entry : by_name_) key_starts_.push_back(key_start(entry.key));
}

const Category* find_category(const PhraseDatabase& db, std::string_view name) {
  // The keys' starts, a few bytes each, narrow the search to the keys that begin as name does; only
  // those are compared whole.
  const std::uint64_t start = key_start(name);
  const std::size_t first = first_not_below(db.key_starts_, start);
  const std::size_t last =
      start == UINT64_MAX ? db.key_starts_.size() : first_not_below(db.key_starts_, start + 1);
  const auto begin = db.by_name_.begin() + static_cast<std::ptrdiff_t>(first);
  const auto end = db.by_name_.begin() + static_cast<std::ptrdiff_t>(last);
  const auto found = std::lower_bound(begin, end, name, [](const auto& entry, std::string_view n) {
    return before_ignoring_ascii_case(entry.key, n);
  });
  return found != end && equals_ignoring_ascii_case(found->key, name) ? found->category : nullptr;
}

// Equal names are neighbours in the index, the earliest category first. Categories A, B, a sort as
// A (0), A (2), B (1), which gives 0, 1, 0.
std::vector<int> first_of_names(const PhraseDatabase& db) {
  std::vector<int> first(db.categories.size());
  const PhraseDatabase::NameEntry* first_entry = nullptr;  // of the run of entries of one name
  for (const PhraseDatabase::NameEntry& entry : db.by_name_) {
    if (first_entry == nullptr || entry.key != first_entry->key) first_entry = &entry;
    first[static_cast<std::size_t>(entry.category - db.categories.data())] =
        static_cast<int>(first_entry->category - db.categories.data());
  }
  return first;
}

// Needs at least one category. A negative level becomes a huge index and throws std::out_of_range
// too.
std::string_view level_template(const PhraseDatabase& db, int level) {
  return db.categories.front().lines.at(static_cast<std::size_t>(level));
}

}  // namespace velmora
