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
  // Numbers by a 32-bit hash of a key, in open addressing at most half full: a slot holds the hash above
  // the number plus one, 0 when empty.
  struct HashIndex {
    std::vector<std::uint64_t> slots;
    std::vector<std::uint64_t> added;  // what the last fill added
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
  std::vector<std::string_view> folded_;    // per place, into folded_text_
  std::string folded_text_;
  std::vector<std::uint32_t> places_;  // 0, 1, 2...: a slice's places are a part of it
  // The places of slice s.
  std::span<const std::uint32_t> slice(std::size_t s) const;
};

}  // namespace velmora
