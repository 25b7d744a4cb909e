// Finding the category an author most likely meant by a macro name that matches none.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "phrases/phrase_database.h"

namespace velmora {

// Indexes the names of a database at the first question that needs it, so that each question costs
// about the same however many categories there are.
class NearestNames {
 public:
  explicit NearestNames(const PhraseDatabase& db) : db_(db) {}

  // With letter case ignored for every code page 437 letter that has two cases (Ä and ä as well as A
  // and a): the first category whose name equals name once spaces are left out, else the category
  // nearest to it by edit distance (letters inserted, left out or changed), at most two edits for a
  // name of six characters or more, one for three to five and none below, the first in file order
  // among equally near ones; nullptr if none.
  const Category* nearest(std::string_view name);

 private:
  // Category numbers grouped by a 32-bit hash of a key: bucket b's are number[begin[b]] to
  // number[begin[b + 1] - 1], in file order, each with the top byte of its hash in check.
  struct Buckets {
    std::vector<std::uint32_t> begin;
    std::vector<std::uint32_t> number;
    std::vector<std::uint8_t> check;
  };

  void index_near_names();

  const PhraseDatabase& db_;
  bool loose_indexed_ = false;
  bool near_indexed_ = false;
  Buckets loose_;                      // by the name with case folded and spaces left out
  Buckets short_near_;                 // by every form of a short name with at most one character left out
  Buckets short_far_;                  // by every form of a short name with two characters left out
  Buckets long_thirds_;                // by the length of a long name, a third's number and its text
  std::vector<std::uint32_t> hashes_;  // one question's keys, kept for the next
  std::vector<std::uint32_t> found_;   // one question's candidates
};

}  // namespace velmora
