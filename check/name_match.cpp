#include "check/name_match.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "phrases/loader.h"
#include "phrases/reply_category.h"
#include "text/cp437_case.h"

namespace velmora {
namespace {

constexpr int kMaxEdits = 2;
constexpr int kMaxName = static_cast<int>(kMaxCategoryName);

// Equal with letter case folded and spaces left out.
bool loosely_equal(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;; ++i, ++j) {
    while (i < a.size() && a[i] == ' ') ++i;
    while (j < b.size() && b[j] == ' ') ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (to_upper_cp437(a[i]) != to_upper_cp437(b[j])) return false;
  }
}

// The edit distance of two folded names if it is at most limit, else limit + 1, a swap of two
// neighbouring letters counting as one edit: only the cells within limit of the diagonal can hold a
// distance that small.
int bounded_distance(std::string_view folded_a, std::string_view folded_b, int limit) {
  const auto la = static_cast<int>(folded_a.size()), lb = static_cast<int>(folded_b.size());
  const int over = limit + 1;
  if (std::abs(la - lb) > limit) return over;
  constexpr int kRow = kMaxName + 2 * kMaxEdits + 2;  // folded_b is a category name
  int rows[3][kRow];
  int* before = rows[0];  // row i - 2
  int* previous = rows[1];
  int* current = rows[2];
  for (int j = 0; j <= lb; ++j) previous[j] = std::min(j, over);
  auto a = [&](int i) { return folded_a[static_cast<std::size_t>(i - 1)]; };
  auto b = [&](int j) { return folded_b[static_cast<std::size_t>(j - 1)]; };
  for (int i = 1; i <= la; ++i) {
    const int from = std::max(1, i - limit), to = std::min(lb, i + limit);
    current[from - 1] = from == 1 ? std::min(i, over) : over;
    int row_best = current[from - 1];
    for (int j = from; j <= to; ++j) {
      const int up = j <= i - 1 + limit ? previous[j] + 1 : over;
      current[j] = std::min({previous[j - 1] + (a(i) == b(j) ? 0 : 1), up, current[j - 1] + 1, over});
      if (i > 1 && j > 1 && a(i) == b(j - 1) && a(i - 1) == b(j) && a(i) != b(j))
        current[j] = std::min(current[j], before[j - 2] + 1);
      row_best = std::min(row_best, current[j]);
    }
    if (to < lb) current[to + 1] = over;
    if (row_best > limit) return over;
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[lb];
}

// The characters of a name, folded, spaces left out, as bits: bit c % 64 for each character c.
std::uint64_t letters_of(std::string_view name) {
  std::uint64_t letters = 0;
  for (char c : name)
    if (c != ' ') letters |= std::uint64_t{1} << (static_cast<unsigned char>(to_upper_cp437(c)) % 64);
  return letters;
}

// Whether a has at most n bits (n at most 2) that b lacks: each stands for characters of a that b
// lacks, and every edit turns at most one of them into a character of b.
bool lacks_at_most(std::uint64_t a, std::uint64_t b, int n) {
  std::uint64_t lacked = a & ~b;
  for (int k = 0; k < n; ++k) lacked &= lacked - 1;  // the lowest bit set
  return lacked == 0;
}

// A category that can be suggested: the first of its name.
struct Suggestible {
  const Category* category;
  std::uint64_t letters;
  std::size_t size;
};

// In file order. A reply category is never suggested: no macro draws from one, and its name may be
// longer than any other.
std::vector<Suggestible> suggestible_categories(const PhraseDatabase& db) {
  std::vector<Suggestible> names;
  const std::vector<int> first = first_of_names(db);
  for (std::size_t c = 0; c < db.categories.size(); ++c) {
    const Category& category = db.categories[c];
    if (first[c] == static_cast<int>(c) && !is_reply_category(category.name))
      names.push_back({&category, letters_of(category.name), category.name.size()});
  }
  return names;
}

// A name within the edits: as long as it, give or take the edits, and lacking no more of its characters
// (nor it of the name's) than the edits can bring.
bool may_be_within(std::string_view wanted, std::uint64_t letters, const Suggestible& s, int edits) {
  return std::abs(static_cast<int>(wanted.size()) - static_cast<int>(s.size)) <= edits &&
         lacks_at_most(letters, s.letters, edits) && lacks_at_most(s.letters, letters, edits);
}

// What one name asked for has found so far.
struct Search {
  std::string_view name;
  std::string wanted;  // folded
  std::uint64_t letters;
  int best_distance;  // the edits allowed, plus one, until a name that near is found
  const Category* best = nullptr;
  bool loose = false;  // best equals the name loosely: nothing can beat it
};

void look_at(Search& search, const Suggestible& s) {
  if (s.letters == search.letters && loosely_equal(s.category->name, search.name)) {
    search.best = s.category;
    search.loose = true;
    return;
  }
  // Nearer than one edit is only a loose match.
  if (search.best_distance == 1 || !may_be_within(search.wanted, search.letters, s, search.best_distance - 1))
    return;
  const int d = bounded_distance(search.wanted, to_upper_cp437(s.category->name), search.best_distance - 1);
  if (d < search.best_distance) {
    search.best_distance = d;
    search.best = s.category;
  }
}

}  // namespace

std::vector<const Category*> nearest_categories(const PhraseDatabase& db,
                                                std::span<const std::string_view> names) {
  std::vector<const Category*> answers;
  if (names.empty()) return answers;  // a clean file asks nothing
  std::vector<Search> searches;
  searches.reserve(names.size());
  for (std::string_view name : names)
    searches.push_back({name, to_upper_cp437(name), letters_of(name),
                        std::min<int>(kMaxEdits, static_cast<int>(name.size() / 3)) + 1});
  // Every name asked for at each category, in file order: the first loose match wins over any near
  // one, and of names as near the first. The categories are read once, the few searches kept at hand.
  for (const Suggestible& s : suggestible_categories(db))
    for (Search& search : searches)
      if (!search.loose) look_at(search, s);
  answers.reserve(names.size());
  for (const Search& search : searches) answers.push_back(search.best);
  return answers;
}

}  // namespace velmora
