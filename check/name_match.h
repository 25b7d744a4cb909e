// Finding the category an author most likely meant by a macro name that matches none.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "phrases/phrase_database.h"

namespace velmora {

// Answers the questions of a whole file at once, so that each costs about the same however many
// categories there are, and the names' index is built for the name lengths asked about, one at a time.
class NearestNames {
 public:
  explicit NearestNames(const PhraseDatabase& db) : db_(db) {}

  // For each of names, with letter case ignored for every code page 437 letter that has two cases (Ä
  // and ä as well as A and a): the first category whose name equals it once spaces are left out, else
  // the category nearest to it by edit distance (letters inserted, left out or changed), at most two
  // edits for a name of six characters or more, one for three to five and none below, the first in
  // file order among equally near ones; nullptr if none.
  std::vector<const Category*> nearest(std::span<const std::string_view> names);
  // The same for one name.
  const Category* nearest(std::string_view name);

 private:
  // Numbers by a 32-bit hash of a key, in open addressing at most two thirds full: a slot holds the hash
  // above the number plus one, 0 when empty.
  struct HashIndex {
    std::vector<std::uint64_t> slots;
  };
  struct Question;

  // Once for a database: the loose index, and the names that can be suggested, folded.
  void index_names();
  // Measures the candidates in found against the question's folded name, keeps the nearest and empties found.
  void consider(Question& question, std::string_view wanted, std::vector<std::uint32_t>& found);

  const PhraseDatabase& db_;
  bool names_indexed_ = false;
  HashIndex loose_;  // by the name with case folded and spaces left out
  // The names that can be suggested, folded, in slices: those of one short length together, then the
  // long ones, each slice in file order, so that the index of a length reads one block of memory. A
  // name is known by its place here.
  std::vector<std::uint32_t> slice_begin_;  // per slice, its first place, and the number of places
  std::vector<std::uint32_t> category_;     // per place
  std::string folded_text_;
  std::vector<std::uint32_t> folded_at_;  // per place, where its name starts in folded_text_, and the end
  // The folded name at place.
  std::string_view folded(std::uint32_t place) const;
  // Places first, first + 1, ... before last. (Not a std::views::iota: clang 14 cannot build
  // libstdc++ 12's ranges, and the fuzz targets are built with clang.)
  struct Places {
    struct Iterator {
      std::uint32_t place;
      std::uint32_t operator*() const { return place; }
      Iterator& operator++() {
        ++place;
        return *this;
      }
      bool operator==(const Iterator&) const = default;
    };
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    Iterator begin() const { return {first}; }
    Iterator end() const { return {last}; }
    bool empty() const { return first == last; }
    std::uint32_t front() const { return first; }
    std::size_t size() const { return last - first; }
  };
  // The places of slice s.
  Places slice(std::size_t s) const;
};

}  // namespace velmora
