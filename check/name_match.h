// Finding the category an author most likely meant by a macro name that matches none.
#pragma once

#include <cstdint>
#include <span>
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
  // Category numbers grouped by a 32-bit hash of a key: bucket b's are number[begin[b]] to
  // number[begin[b + 1] - 1], in file order, each with the top byte of its hash in check.
  struct Buckets {
    std::vector<std::uint32_t> begin;
    std::vector<std::uint32_t> number;
    std::vector<std::uint8_t> check;
  };
  struct Question;

  // Measures the candidates in found against the question's folded name, keeps the nearest and empties found.
  void consider(Question& question, std::string_view wanted, std::vector<std::uint32_t>& found);

  const PhraseDatabase& db_;
  bool loose_indexed_ = false;
  Buckets loose_;  // by the name with case folded and spaces left out
};

}  // namespace velmora
