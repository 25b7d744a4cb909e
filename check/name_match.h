// Finding the category an author most likely meant by a macro name that matches none.
#pragma once

#include <string_view>

#include "phrases/phrase_database.h"

namespace velmora {

// The first category whose name equals name once letter case is ignored for every code page 437
// letter that has two cases (Ä and ä as well as A and a) and spaces are left out; nullptr if none.
const Category* nearest_category(const PhraseDatabase& db, std::string_view name);

}  // namespace velmora
