#include "check/name_match.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <string>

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

constexpr std::array<char, 256> kFolded = [] {
  std::array<char, 256> folded{};
  for (int b = 0; b < 256; ++b)
    folded[static_cast<std::size_t>(b)] = static_cast<char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
  for (const auto& pair : kCasePairs) folded[pair[0]] = static_cast<char>(pair[1]);
  return folded;
}();

char fold_letter(char c) {
  return kFolded[static_cast<unsigned char>(c)];
}

// Names up to this long are indexed by every form with up to two characters left out (at most 137
// forms); longer ones by their thirds, of which one is untouched by any two edits.
constexpr std::size_t kShortName = 16;
constexpr int kMaxEdits = 2;
constexpr int kMaxName = 79;  // the loader's bound on a category name

constexpr std::uint32_t kHashStart = 2166136261u;  // FNV-1a
std::uint32_t hash_byte(std::uint32_t hash, unsigned char byte) {
  return (hash ^ byte) * 16777619u;
}

std::uint32_t loose_hash(std::string_view name) {
  std::uint32_t hash = kHashStart;
  for (char c : name)
    if (c != ' ') hash = hash_byte(hash, static_cast<unsigned char>(fold_letter(c)));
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

std::string folded(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = fold_letter(c);
  return out;
}

// The folded name with the characters at skip_a and skip_b (npos for none) left out.
std::uint32_t deletion_hash(std::string_view name, std::size_t skip_a, std::size_t skip_b) {
  std::uint32_t hash = kHashStart;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (i != skip_a && i != skip_b) hash = hash_byte(hash, static_cast<unsigned char>(fold_letter(name[i])));
  return hash;
}

// Calls emit with the hash of every form of name with `fewest` to `most` characters left out (at most
// two).
template <class Emit>
void for_each_deletion(std::string_view name, int fewest, int most, Emit emit) {
  constexpr std::size_t kNone = std::string_view::npos;
  if (fewest == 0) emit(deletion_hash(name, kNone, kNone));
  if (most < 1) return;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (fewest <= 1) emit(deletion_hash(name, i, kNone));
    if (most < 2) continue;
    for (std::size_t j = i + 1; j < name.size(); ++j) emit(deletion_hash(name, i, j));
  }
}

// The third `part` (0-2) of a name of `length` characters: where it starts and how long it is.
std::size_t third_start(std::size_t length, int part) {
  return length * static_cast<std::size_t>(part) / 3;
}
std::size_t third_length(std::size_t length, int part) {
  return third_start(length, part + 1) - third_start(length, part);
}

std::uint32_t third_hash(std::size_t length, int part, std::string_view text) {
  std::uint32_t hash =
      hash_byte(hash_byte(kHashStart, static_cast<unsigned char>(length)), static_cast<unsigned char>(part));
  for (char c : text) hash = hash_byte(hash, static_cast<unsigned char>(fold_letter(c)));
  return hash;
}

// The edit distance of a folded name and a name if it is at most limit, else limit + 1: only the
// cells within limit of the diagonal can hold a distance that small.
int bounded_distance(std::string_view folded_a, std::string_view b, int limit) {
  const auto la = static_cast<int>(folded_a.size()), lb = static_cast<int>(b.size());
  const int over = limit + 1;
  if (std::abs(la - lb) > limit) return over;
  constexpr int kRow = kMaxName + 2 * kMaxEdits + 2;  // b is a category name
  int rows[2][kRow];
  int* previous = rows[0];
  int* current = rows[1];
  for (int j = 0; j <= lb; ++j) previous[j] = std::min(j, over);
  for (int i = 1; i <= la; ++i) {
    const int from = std::max(1, i - limit), to = std::min(lb, i + limit);
    current[from - 1] = from == 1 ? std::min(i, over) : over;
    int row_best = current[from - 1];
    for (int j = from; j <= to; ++j) {
      const bool same =
          folded_a[static_cast<std::size_t>(i - 1)] == fold_letter(b[static_cast<std::size_t>(j - 1)]);
      const int up = j <= i - 1 + limit ? previous[j] + 1 : over;
      current[j] = std::min({previous[j - 1] + (same ? 0 : 1), up, current[j - 1] + 1, over});
      row_best = std::min(row_best, current[j]);
    }
    if (to < lb) current[to + 1] = over;
    if (row_best > limit) return over;
    std::swap(previous, current);
  }
  return previous[lb];
}

// The hash's top byte: the bucket is chosen by its low bits, so this tells most other hashes apart.
std::uint8_t check_byte(std::uint32_t hash) {
  return static_cast<std::uint8_t>(hash >> 24);
}

// Fills buckets with the numbers emit_all gives, by their hashes: emit_all(emit) calls emit(hash,
// number) for every entry, the same ones in the same order each time. Counted first, so the index
// takes no more than its two arrays.
template <class Buckets, class EmitAll>
void fill_buckets(Buckets& buckets_out, EmitAll emit_all) {
  std::vector<std::uint32_t>& begin = buckets_out.begin;
  std::vector<std::uint32_t>& number = buckets_out.number;
  std::vector<std::uint8_t>& check = buckets_out.check;
  std::size_t entries = 0;
  emit_all([&](std::uint32_t, std::uint32_t) { ++entries; });
  // About two entries a bucket: a probe reads a few numbers, and an entry costs about 7 bytes.
  const std::size_t buckets = std::max<std::size_t>(1, std::bit_floor(entries) / 2);
  begin.assign(buckets + 1, 0);
  emit_all([&](std::uint32_t hash, std::uint32_t) { ++begin[(hash & (buckets - 1)) + 1]; });
  for (std::size_t b = 1; b <= buckets; ++b) begin[b] += begin[b - 1];
  number.resize(entries);
  check.resize(entries);
  // Each bucket's start moves on as it fills, to where the next bucket starts; then all move back.
  emit_all([&](std::uint32_t hash, std::uint32_t n) {
    const std::uint32_t at = begin[hash & (buckets - 1)]++;
    number[at] = n;
    check[at] = check_byte(hash);
  });
  for (std::size_t b = buckets; b > 0; --b) begin[b] = begin[b - 1];
  begin[0] = 0;
}

// Visits the numbers of hash's bucket whose check byte is hash's: the others have other hashes.
template <class Buckets, class Visit>
void for_each_in_bucket(const Buckets& buckets, std::uint32_t hash, Visit visit) {
  if (buckets.begin.size() < 2) return;
  const std::size_t bucket = hash & (buckets.begin.size() - 2);
  const std::uint8_t check = check_byte(hash);
  for (std::uint32_t i = buckets.begin[bucket]; i < buckets.begin[bucket + 1]; ++i)
    if (buckets.check[i] == check) visit(buckets.number[i]);
}

// Adds to found the numbers for each of hashes that for_each_in_bucket visits. The buckets of all hashes are
// fetched from memory before any is read, so that their cache misses overlap rather than follow one another.
template <class Buckets>
void gather(const Buckets& buckets, const std::vector<std::uint32_t>& hashes,
            std::vector<std::uint32_t>& found) {
  if (buckets.begin.size() < 2) return;
  const std::size_t mask = buckets.begin.size() - 2;
  for (std::uint32_t hash : hashes) __builtin_prefetch(&buckets.begin[hash & mask]);
  for (std::uint32_t hash : hashes) {
    const std::uint32_t first = buckets.begin[hash & mask];
    // One past the last entry at most: a prefetch reads nothing.
    __builtin_prefetch(buckets.check.data() + first);
    __builtin_prefetch(buckets.number.data() + first);
  }
  for (std::uint32_t hash : hashes)
    for_each_in_bucket(buckets, hash, [&](std::uint32_t n) { found.push_back(n); });
}

}  // namespace

void NearestNames::index_near_names() {
  // Only the first category of a name can be reached, so only those are suggested.
  std::vector<bool> indexed(db_.categories.size());
  for (std::size_t c = 0; c < indexed.size(); ++c)
    indexed[c] = find_category(db_, db_.categories[c].name) == &db_.categories[c];
  auto index_short = [&](Buckets& buckets, int fewest, int most) {
    fill_buckets(buckets, [&](auto emit) {
      for (std::size_t c = 0; c < indexed.size(); ++c) {
        const std::string_view name = db_.categories[c].name;
        if (!indexed[c] || name.size() > kShortName) continue;
        for_each_deletion(name, fewest, most,
                          [&](std::uint32_t hash) { emit(hash, static_cast<std::uint32_t>(c)); });
      }
    });
  };
  index_short(short_near_, 0, 1);
  index_short(short_far_, 2, 2);
  fill_buckets(long_thirds_, [&](auto emit) {
    for (std::size_t c = 0; c < indexed.size(); ++c) {
      const std::string_view name = db_.categories[c].name;
      if (!indexed[c] || name.size() <= kShortName) continue;
      for (int part = 0; part < 3; ++part)
        emit(third_hash(name.size(), part,
                        name.substr(third_start(name.size(), part), third_length(name.size(), part))),
             static_cast<std::uint32_t>(c));
    }
  });
  near_indexed_ = true;
}

const Category* NearestNames::nearest(std::string_view name) {
  if (!loose_indexed_) {
    fill_buckets(loose_, [&](auto emit) {
      for (std::size_t c = 0; c < db_.categories.size(); ++c)
        emit(loose_hash(db_.categories[c].name), static_cast<std::uint32_t>(c));
    });
    loose_indexed_ = true;
  }
  const Category* loose = nullptr;
  for_each_in_bucket(loose_, loose_hash(name), [&](std::uint32_t c) {
    if (loose == nullptr && loosely_equal(db_.categories[c].name, name)) loose = &db_.categories[c];
  });
  if (loose != nullptr) return loose;

  const int edits = std::min<int>(kMaxEdits, static_cast<int>(name.size() / 3));
  if (edits == 0) return nullptr;
  if (!near_indexed_) index_near_names();
  const std::string wanted = folded(name);
  std::vector<std::uint32_t>& hashes = hashes_;
  std::vector<std::uint32_t>& found = found_;
  found.clear();
  // A short name within the edits shares a form with each of them left out, or fewer; one with two left
  // out only when two edits are allowed.
  if (wanted.size() <= kShortName + static_cast<std::size_t>(edits)) {
    hashes.clear();
    for_each_deletion(wanted, 0, edits, [&](std::uint32_t hash) { hashes.push_back(hash); });
    gather(short_near_, hashes, found);
    if (edits == 2) gather(short_far_, hashes, found);
  }
  // A long name within the edits has a third that stands in wanted as it is, moved by at most the edits.
  hashes.clear();
  const std::size_t shortest = std::max(kShortName + 1, wanted.size() - static_cast<std::size_t>(edits));
  for (std::size_t length = shortest; length <= wanted.size() + static_cast<std::size_t>(edits); ++length) {
    for (int part = 0; part < 3; ++part) {
      const std::size_t start = third_start(length, part), size = third_length(length, part);
      for (int shift = -edits; shift <= edits; ++shift) {
        const auto at = static_cast<std::ptrdiff_t>(start) + shift;
        if (at < 0 || static_cast<std::size_t>(at) + size > wanted.size()) continue;
        const std::string_view third = std::string_view(wanted).substr(static_cast<std::size_t>(at), size);
        hashes.push_back(third_hash(length, part, third));
      }
    }
  }
  gather(long_thirds_, hashes, found);
  // A name shares many forms with a near one: each is measured once, nearest and first in file order won.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (std::uint32_t c : found) __builtin_prefetch(&db_.categories[c]);
  int best_distance = edits + 1;
  std::uint32_t best = 0;
  for (std::uint32_t c : found) {
    if (best_distance == 0) break;
    const int d = bounded_distance(wanted, db_.categories[c].name, std::min(edits, best_distance - 1));
    if (d < best_distance) {
      best_distance = d;
      best = c;
    }
  }
  return best_distance <= edits ? &db_.categories[best] : nullptr;
}

}  // namespace velmora
