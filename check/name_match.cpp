#include "check/name_match.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include "phrases/loader.h"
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
// The names that can be suggested are kept in slices: one for each short length, then the long ones.
constexpr std::size_t kLongSlice = kShortName + 1;
constexpr std::size_t kSlices = kLongSlice + 1;
constexpr int kMaxEdits = 2;
constexpr int kMaxName = static_cast<int>(kMaxCategoryName);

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

void append_folded(std::string& out, std::string_view name) {
  std::transform(name.begin(), name.end(), std::back_inserter(out), fold_letter);
}

// A hash of a folded form as a polynomial in an odd number, so that the hash of a form with characters
// left out comes from the hashes of the pieces between them at a few multiplications, whatever its length;
// mixed at the end, as buckets are chosen by the low bits.
constexpr std::uint32_t kFormBase = 0x9E3779B1u;
constexpr std::size_t kLongestForm = kShortName + kMaxEdits;

std::uint32_t mixed(std::uint32_t hash) {
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  hash *= 0xC2B2AE35u;
  return hash ^ (hash >> 16);
}

constexpr std::array<std::uint32_t, kLongestForm + 1> kFormPowers = [] {
  std::array<std::uint32_t, kLongestForm + 1> powers{1};
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * kFormBase;
  return powers;
}();

// Calls emit with the hash of every form of a folded name (at most kLongestForm characters) with
// `left_out` (at most two) characters left out, all of those before first_kept among them and first_kept
// not: the forms that begin with name's character at first_kept (at most left_out).
template <class Emit>
void for_each_deletion(std::string_view name, int left_out, std::size_t first_kept, Emit emit) {
  const std::size_t n = name.size();
  if (first_kept >= n) return;
  const std::array<std::uint32_t, kLongestForm + 1>& power = kFormPowers;
  std::uint32_t prefix[kLongestForm + 1];
  prefix[0] = 0;
  for (std::size_t i = 0; i < n; ++i)
    prefix[i + 1] = prefix[i] * kFormBase + static_cast<unsigned char>(name[i]) + 1u;
  // The hash of name[from, to).
  auto piece = [&](std::size_t from, std::size_t to) { return prefix[to] - prefix[from] * power[to - from]; };
  auto without = [&](std::size_t i) { return mixed(prefix[i] * power[n - 1 - i] + piece(i + 1, n)); };
  auto without_two = [&](std::size_t i, std::size_t j) {
    return mixed((prefix[i] * power[j - i - 1] + piece(i + 1, j)) * power[n - 1 - j] + piece(j + 1, n));
  };
  if (left_out == 0) {
    emit(mixed(prefix[n]));
  } else if (left_out == 1) {
    if (first_kept == 1) emit(without(0));
    for (std::size_t i = 1; first_kept == 0 && i < n; ++i) emit(without(i));
  } else if (first_kept == 2) {
    emit(without_two(0, 1));
  } else {
    for (std::size_t i = first_kept == 1 ? 0 : 1; i < (first_kept == 1 ? 1 : n); ++i)
      for (std::size_t j = std::max<std::size_t>(i + 1, 2 * first_kept); j < n; ++j) emit(without_two(i, j));
  }
}

// Numbers of strings of one length grouped by each of their first three characters, folded: those
// whose character at p is b are number[p][begin[p][b]] to number[p][begin[p][b + 1] - 1].
struct ByLeadingCharacters {
  std::array<std::vector<std::uint32_t>, kMaxEdits + 1> begin;
  std::array<std::vector<std::uint32_t>, kMaxEdits + 1> number;

  template <class Numbers, class Text>
  ByLeadingCharacters(const Numbers& numbers, Text text) {
    for (std::size_t p = 0; p <= kMaxEdits; ++p) {
      auto character = [&](std::uint32_t n) { return static_cast<unsigned char>(fold_letter(text(n)[p])); };
      begin[p].assign(257, 0);
      if (!numbers.empty() && text(numbers.front()).size() <= p) continue;
      for (std::uint32_t n : numbers) ++begin[p][character(n) + 1u];
      for (std::size_t b = 1; b <= 256; ++b) begin[p][b] += begin[p][b - 1];
      number[p].resize(numbers.size());
      std::vector<std::uint32_t> at(begin[p].begin(), begin[p].end() - 1);
      for (std::uint32_t n : numbers) number[p][at[character(n)]++] = n;
    }
  }
  std::span<const std::uint32_t> with(std::size_t p, unsigned char b) const {
    return std::span<const std::uint32_t>(number[p]).subspan(begin[p][b], begin[p][b + 1u] - begin[p][b]);
  }
};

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

// The edit distance of two folded names if it is at most limit, else limit + 1: only the cells within
// limit of the diagonal can hold a distance that small.
int bounded_distance(std::string_view folded_a, std::string_view folded_b, int limit) {
  const auto la = static_cast<int>(folded_a.size()), lb = static_cast<int>(folded_b.size());
  const int over = limit + 1;
  if (std::abs(la - lb) > limit) return over;
  constexpr int kRow = kMaxName + 2 * kMaxEdits + 2;  // folded_b is a category name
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
          folded_a[static_cast<std::size_t>(i - 1)] == folded_b[static_cast<std::size_t>(j - 1)];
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

// Fills index with the numbers emit_all gives, by their hashes: emit_all(emit) calls emit(hash, number)
// for every entry. The entries are gathered in added first, so that the table is sized once (a third
// to two thirds full) and each hash is computed once; index and added keep their memory for the next fill.
template <class Index, class EmitAll>
void fill_index(Index& index, std::vector<std::uint64_t>& added, EmitAll emit_all) {
  added.clear();
  emit_all([&](std::uint32_t hash, std::uint32_t n) {
    added.push_back(std::uint64_t{hash} << 32 | (std::uint64_t{n} + 1));
  });
  index.slots.assign(std::bit_ceil(added.size() + added.size() / 2 + 1), 0);
  const std::size_t mask = index.slots.size() - 1;
  for (const std::uint64_t entry : added) {
    std::size_t at = (entry >> 32) & mask;
    while (index.slots[at] != 0) at = (at + 1) & mask;
    index.slots[at] = entry;
  }
}

// Visits the numbers added with hash, in the order they were added: a later one went to a later free slot.
template <class Index, class Visit>
void for_each_with_hash(const Index& index, std::uint32_t hash, Visit visit) {
  if (index.slots.empty()) return;
  const std::size_t mask = index.slots.size() - 1;
  for (std::size_t at = hash & mask; index.slots[at] != 0; at = (at + 1) & mask)
    if (index.slots[at] >> 32 == hash) visit(static_cast<std::uint32_t>(index.slots[at]) - 1);
}

// Adds to found the numbers of each of hashes. The slots of all hashes are fetched from memory before
// any is read, so that their cache misses overlap rather than follow one another.
template <class Index>
void gather(const Index& index, const std::vector<std::uint32_t>& hashes, std::vector<std::uint32_t>& found) {
  if (index.slots.empty()) return;
  const std::size_t mask = index.slots.size() - 1;
  for (std::uint32_t hash : hashes) __builtin_prefetch(&index.slots[hash & mask]);
  for (std::uint32_t hash : hashes)
    for_each_with_hash(index, hash, [&](std::uint32_t n) { found.push_back(n); });
}

}  // namespace

// Small, as a file may ask as many as it has categories.
struct NearestNames::Question {
  std::uint32_t slot;      // in the answers
  std::uint32_t at;        // of the folded name in the questions' text
  std::uint32_t best = 0;  // the place of the nearest name so far
  std::uint8_t size;       // at most kMaxName + kMaxEdits: longer ones are not asked
  std::uint8_t first;      // its first character, folded
  std::int8_t edits;
  std::int8_t best_distance;
};

void NearestNames::consider(Question& question, std::string_view wanted, std::vector<std::uint32_t>& found) {
  // A name shares many forms with a near one: each is measured once.
  if (found.size() > 1) {
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
  }
  for (std::uint32_t place : found) __builtin_prefetch(folded(place).data());
  for (std::uint32_t place : found) {
    const int d = bounded_distance(wanted, folded(place), std::min(question.edits, question.best_distance));
    if (d < question.best_distance ||
        (d == question.best_distance && d <= question.edits && category_[place] < category_[question.best])) {
      question.best_distance = static_cast<std::int8_t>(d);
      question.best = place;
    }
  }
  found.clear();
}

void NearestNames::index_names() {
  std::vector<std::uint64_t> added;
  fill_index(loose_, added, [&](auto emit) {
    for (std::size_t c = 0; c < db_.categories.size(); ++c)
      emit(loose_hash(db_.categories[c].name), static_cast<std::uint32_t>(c));
  });
  // Only the first category of a name (letter case of A-Z ignored, as lookup does) can be reached, so
  // only those are suggested. Names equal so are loosely equal too: an earlier one has the same hash.
  std::vector<std::vector<std::uint32_t>> by_slice(kSlices);
  std::size_t folded_size = 0;
  for (std::uint32_t c = 0; c < db_.categories.size(); ++c) {
    const std::string_view name = db_.categories[c].name;
    bool hidden = false;
    for_each_with_hash(loose_, loose_hash(name), [&](std::uint32_t earlier) {
      hidden |= earlier < c && equals_ignoring_ascii_case(db_.categories[earlier].name, name);
    });
    if (hidden) continue;
    by_slice[std::min(name.size(), kLongSlice)].push_back(c);
    folded_size += name.size();
  }
  folded_text_.resize(folded_size);
  slice_begin_.assign(1, 0);
  folded_at_.assign(1, 0);
  for (const std::vector<std::uint32_t>& slice : by_slice) {
    for (std::uint32_t c : slice) {
      const std::string_view name = db_.categories[c].name;
      category_.push_back(c);
      std::transform(name.begin(), name.end(), folded_text_.begin() + folded_at_.back(), fold_letter);
      folded_at_.push_back(folded_at_.back() + static_cast<std::uint32_t>(name.size()));
    }
    slice_begin_.push_back(static_cast<std::uint32_t>(category_.size()));
  }
  names_indexed_ = true;
}

std::vector<const Category*> NearestNames::nearest(std::span<const std::string_view> names) {
  std::vector<const Category*> answers(names.size(), nullptr);
  if (names.empty()) return answers;  // a clean file asks nothing: no index
  if (!names_indexed_) index_names();
  std::string text;  // the folded names asked about by edit distance, one after another
  std::vector<Question> questions;
  for (std::size_t q = 0; q < names.size(); ++q) {
    const std::string_view name = names[q];
    for_each_with_hash(loose_, loose_hash(name), [&](std::uint32_t c) {
      if (answers[q] == nullptr && loosely_equal(db_.categories[c].name, name))
        answers[q] = &db_.categories[c];
    });
    const int edits = std::min<int>(kMaxEdits, static_cast<int>(name.size() / 3));
    // A name too long to be within the edits of any category name is asked no further.
    if (answers[q] != nullptr || edits == 0 || name.size() > kMaxName + kMaxEdits) continue;
    questions.push_back({.slot = static_cast<std::uint32_t>(q),
                         .at = static_cast<std::uint32_t>(text.size()),
                         .size = static_cast<std::uint8_t>(name.size()),
                         .first = static_cast<std::uint8_t>(fold_letter(name.front())),
                         .edits = static_cast<std::int8_t>(edits),
                         .best_distance = static_cast<std::int8_t>(edits + 1)});
    append_folded(text, name);
  }
  if (questions.empty()) return answers;
  // In the order the index is built, by length and first character, so that the questions of one part
  // of it lie together in memory.
  std::sort(questions.begin(), questions.end(), [&](const Question& a, const Question& b) {
    return std::tuple(a.size, a.first, a.slot) < std::tuple(b.size, b.first, b.slot);
  });
  std::string in_order;  // takes the place of text
  in_order.reserve(text.size());
  for (Question& question : questions) {
    in_order.append(text, question.at, question.size);
    question.at = static_cast<std::uint32_t>(in_order.size() - question.size);
  }
  text = std::move(in_order);
  auto wanted = [&](const Question& question) {
    return std::string_view(text).substr(question.at, question.size);
  };

  std::vector<std::vector<std::uint32_t>> asked(kLongestForm + 1);  // questions by length
  for (std::uint32_t q = 0; q < questions.size(); ++q)
    if (questions[q].size < asked.size()) asked[questions[q].size].push_back(q);
  std::vector<ByLeadingCharacters> names_by_start, questions_by_start;
  for (std::size_t length = 0; length <= kLongestForm; ++length) {
    names_by_start.emplace_back(length <= kShortName ? slice(length) : Places(),
                                [&](std::uint32_t place) { return folded(place); });
    questions_by_start.emplace_back(asked[length], [&](std::uint32_t q) { return wanted(questions[q]); });
  }

  // A short name within the edits shares a form with each of them left out, or fewer. The forms of one
  // length and one first character at a time are indexed, so that the index stays in the cache. A
  // question of one edit may meet a form with two left out there: measuring turns it down.
  std::vector<std::uint64_t> added;
  HashIndex forms;
  auto index_forms = [&](std::size_t length, int most, unsigned char first) {
    fill_index(forms, added, [&](auto emit) {
      for (int left_out = 0; left_out <= most; ++left_out)
        for (std::size_t kept = 0; kept <= static_cast<std::size_t>(left_out); ++kept)
          for (std::uint32_t place :
               names_by_start[length + static_cast<std::size_t>(left_out)].with(kept, first))
            for_each_deletion(folded(place), left_out, kept, [&](std::uint32_t hash) { emit(hash, place); });
    });
  };
  // Calls visit(question, left_out, kept) for each question with a form `length` long beginning with b:
  // as long, or with as many left out as its edits allow.
  auto for_each_question = [&](std::size_t length, unsigned char b, auto visit) {
    for (std::size_t left_out = 0; left_out <= kMaxEdits; ++left_out)
      for (std::size_t kept = 0; kept <= left_out; ++kept)
        for (std::uint32_t q : questions_by_start[length + left_out].with(kept, b))
          if (static_cast<int>(left_out) <= questions[q].edits) visit(questions[q], left_out, kept);
  };
  std::vector<std::uint32_t> hashes, found;
  for (std::size_t length = 1; length <= kShortName; ++length) {
    for (unsigned first = 0; first < 256; ++first) {
      const auto b = static_cast<unsigned char>(first);
      bool any = false, two_edits = false;
      for_each_question(length, b, [&](const Question& question, std::size_t, std::size_t) {
        any = true;
        two_edits |= question.edits == 2;
      });
      if (!any) continue;
      // A name with two characters left out is within one edit of no name shorter than six.
      index_forms(length, two_edits ? 2 : 1, b);
      for_each_question(length, b, [&](Question& question, std::size_t left_out, std::size_t kept) {
        hashes.clear();
        for_each_deletion(wanted(question), static_cast<int>(left_out), kept,
                          [&](std::uint32_t hash) { hashes.push_back(hash); });
        gather(forms, hashes, found);
        consider(question, wanted(question), found);
      });
    }
  }

  // A long name within the edits has a third that stands in wanted as it is, moved by at most the edits.
  HashIndex long_thirds;
  fill_index(long_thirds, added, [&](auto emit) {
    for (std::uint32_t place : slice(kLongSlice)) {
      const std::string_view name = folded(place);
      for (int part = 0; part < 3; ++part)
        emit(third_hash(name.size(), part,
                        name.substr(third_start(name.size(), part), third_length(name.size(), part))),
             place);
    }
  });
  for (Question& question : questions) {
    const std::string_view name = wanted(question);
    const auto edits = static_cast<std::size_t>(question.edits);
    hashes.clear();
    for (std::size_t length = std::max(kShortName + 1, name.size() - edits); length <= name.size() + edits;
         ++length) {
      for (int part = 0; part < 3; ++part) {
        const std::size_t start = third_start(length, part), size = third_length(length, part);
        for (int shift = -question.edits; shift <= question.edits; ++shift) {
          const auto at = static_cast<std::ptrdiff_t>(start) + shift;
          if (at < 0 || static_cast<std::size_t>(at) + size > name.size()) continue;
          hashes.push_back(third_hash(length, part, name.substr(static_cast<std::size_t>(at), size)));
        }
      }
    }
    if (hashes.empty()) continue;
    gather(long_thirds, hashes, found);
    consider(question, name, found);
  }

  for (const Question& question : questions)
    if (question.best_distance <= question.edits)
      answers[question.slot] = &db_.categories[category_[question.best]];
  return answers;
}

std::string_view NearestNames::folded(std::uint32_t place) const {
  return std::string_view(folded_text_).substr(folded_at_[place], folded_at_[place + 1] - folded_at_[place]);
}

NearestNames::Places NearestNames::slice(std::size_t s) const {
  return {slice_begin_[s], slice_begin_[s + 1]};
}

const Category* NearestNames::nearest(std::string_view name) {
  return nearest(std::span<const std::string_view>(&name, 1)).front();
}

}  // namespace velmora
