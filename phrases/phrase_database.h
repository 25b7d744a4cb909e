// The phrase database: the categories of the phrase data file, in file order, indexed by name.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "phrases/file_bytes.h"

namespace velmora {

// Category 0 holds the templates of the chat levels 0-9, one line each.
inline constexpr int kLevelTemplates = 10;

// Where a phrase line stands in the database's text: half the size of a view (a data file fits in
// 32 bits).
struct LineSpan {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

// The phrase lines of a category in file order, each a view into the database's text.
class PhraseLines {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;
    iterator() = default;
    iterator(const char* text, const LineSpan* at) : text_(text), at_(at) {}
    std::string_view operator*() const { return {text_ + at_->offset, at_->size}; }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    iterator operator++(int) { return {text_, at_++}; }
    friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

   private:
    const char* text_ = nullptr;
    const LineSpan* at_ = nullptr;
  };
  using value_type = std::string_view;
  using const_iterator = iterator;

  PhraseLines() = default;
  PhraseLines(const char* text, std::span<const LineSpan> lines) : text_(text), lines_(lines) {}
  iterator begin() const { return {text_, lines_.data()}; }
  iterator end() const { return {text_, lines_.data() + lines_.size()}; }
  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  std::string_view operator[](std::size_t k) const { return {text_ + lines_[k].offset, lines_[k].size}; }
  std::string_view front() const { return (*this)[0]; }
  // Line k; throws std::out_of_range past the last.
  std::string_view at(std::size_t k) const;

  // Equal to any list of texts with the same lines in the same order.
  template <class Lines>
  friend bool operator==(const PhraseLines& lines, const Lines& other) {
    return std::equal(lines.begin(), lines.end(), std::begin(other), std::end(other));
  }

 private:
  const char* text_ = nullptr;
  std::span<const LineSpan> lines_;
};

struct Category {
  std::string name;             // the header's text before its first "=", exactly as written
  std::int32_t line_count = 0;  // the number from the header
  PhraseLines lines;
  int header_line = 0;                // physical line of the header in the file, from 1
  std::span<const int> line_numbers;  // physical line of each phrase line
};

// Built once from the file's text and what the loader found in it, then only read: it keeps the text,
// to which the categories' lines point, until it is destroyed.
class PhraseDatabase {
 public:
  // lines and line_numbers hold the phrase lines of all categories: each category's spans point into
  // them, and the lines into text. Indexes the names.
  PhraseDatabase(ByteBlock text, std::int32_t category_count, std::vector<Category> in_file_order,
                 std::vector<LineSpan> lines, std::vector<int> line_numbers);
  PhraseDatabase(PhraseDatabase&&) = default;

  const std::int32_t count;  // from the count line
  const std::span<const Category> categories;
  // Lines after the last counted category that read as categories of their own, never loaded.
  struct PastCount {
    int count_line = 0;
    int first_header = 0;  // 0: none
    int categories = 0;
  } past_count;

 private:
  friend const Category* find_category(const PhraseDatabase& db, std::string_view name);
  friend std::vector<int> first_of_names(const PhraseDatabase& db);

  ByteBlock text_;
  std::vector<Category> categories_;
  std::vector<LineSpan> lines_;
  std::vector<int> line_numbers_;
  // Each category under its name with the letters a-z made capitals, sorted by that and those of one
  // name in file order: a lookup is a binary search, and finds the first of its name.
  struct NameEntry {
    std::string key;
    const Category* category;
  };
  std::vector<NameEntry> by_name_;
  std::vector<std::uint64_t> key_starts_;  // of by_name_'s keys, in its order: see find_category
};

// The first category whose name equals name, letter case ignored for A-Z only; nullptr if none.
const Category* find_category(const PhraseDatabase& db, std::string_view name);

// Per category in file order, the number of the first category of its name as find_category finds it:
// its own, unless an earlier category of that name hides it.
std::vector<int> first_of_names(const PhraseDatabase& db);

// Line `level` of category 0: the template of that chat level.
std::string_view level_template(const PhraseDatabase& db, int level);

}  // namespace velmora
