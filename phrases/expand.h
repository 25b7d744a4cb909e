// Template expansion: @name@ macros replaced, recursively, by random lines of the named categories.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/layout.h"
#include "phrases/phrase_database.h"
#include "text/random.h"

namespace velmora {

// Bounds that make any data end fast: a message of at most kMaxMessage characters; macros nested
// deeper than 32, or beyond the 2,000th matched one of a message, produce nothing and draw nothing.
inline constexpr int kMaxMacroDepth = 32;
inline constexpr int kMaxMacros = 2000;

// Writes the expansion of tmpl into out, replacing what out held. Draws one random line per matched
// macro, depth first, in the order met. An "@" without a closing "@" is copied with the rest of the text.
void expand_template(std::string& out, std::string_view tmpl, const PhraseDatabase& db, Random& random);

// Appends to line the message of a user at chat level `level` (0-9), wrapped for a terminal
// `columns` wide.
void render_level_message(std::string& line, int level, const PhraseDatabase& db, Random& random,
                          int columns = kLayoutColumns);

}  // namespace velmora
