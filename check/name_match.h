// Finding the category an author most likely meant by a macro name that matches none.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "phrases/phrase_database.h"

namespace velmora {

// Indexes the names of a database at the first question, so that each question costs the same
// however many categories there are.
class NearestNames {
 public:
  explicit NearestNames(const PhraseDatabase& db) : db_(db) {}

  // The first category whose name equals name once letter case is ignored for every code page 437
  // letter that has two cases (Ä and ä as well as A and a) and spaces are left out; nullptr if none.
  const Category* nearest(std::string_view name);

 private:
  // Category numbers grouped by the hash of a key: bucket b's are number[begin[b]] to number[begin[b + 1] -
  // 1].
  struct Buckets {
    std::vector<std::uint32_t> begin;
    std::vector<std::uint32_t> number;
  };

  const PhraseDatabase& db_;
  bool indexed_ = false;
  Buckets loose_;  // by the name with case folded and spaces left out
};

}  // namespace velmora
