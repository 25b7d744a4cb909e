// Finding the category an author most likely meant by a macro name that matches none.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "phrases/phrase_database.h"

namespace velmora {

// The checker looks for what at most this many macros naming no category meant, the first in the file:
// a file full of them is checked in time that grows with the file alone.
inline constexpr std::size_t kMostSuggestedNames = 100;

// For each of names, with letter case ignored for every code page 437 letter that has two cases (Ä
// and ä as well as A and a): the first category whose name equals it once spaces are left out, else
// the category nearest to it by edit distance (letters inserted, left out or changed), at most two
// edits for a name of six characters or more, one for three to five and none below, the first in
// file order among equally near ones; nullptr if none. Only the first category of a name, as lookup
// finds it, is suggested.
std::vector<const Category*> nearest_categories(const PhraseDatabase& db,
                                                std::span<const std::string_view> names);

}  // namespace velmora
