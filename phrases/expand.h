// Template expansion: @name@ macros replaced, recursively, by random lines of the named categories.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "phrases/line_layout.h"
#include "phrases/phrase_database.h"
#include "text/random.h"

namespace velmora {

// Bounds that make any data end fast: a message of at most kMaxMessage characters; macros nested
// deeper than 32, or beyond the 2,000th matched one of a message, produce nothing and draw nothing.
inline constexpr int kMaxMacroDepth = 32;
inline constexpr int kMaxMacros = 2000;

// The macro that stands for the local user's alias, as the user gave it, and the longest alias a
// user may give.
inline constexpr std::string_view kAliasMacro = "?";
inline constexpr std::size_t kMaxAlias = 9;

// Writes the expansion of tmpl into out, replacing what out held. Draws one random line per matched
// macro, depth first, in the order met; @?@ gives the alias (nothing when it is empty) and draws
// nothing, as does any other name beginning with "?", which names a reply category. An "@" without a
// closing "@" is copied with the rest of the text.
void expand_template(std::string& out, std::string_view tmpl, const PhraseDatabase& db, Random& random,
                     std::string_view alias = {});

// Writes into out the message of a user at chat level `level` (0-9): that level's template expanded.
void expand_level_message(std::string& out, int level, const PhraseDatabase& db, Random& random);
// Appends to line that message wrapped for a terminal `columns` wide.
void render_level_message(std::string& line, int level, const PhraseDatabase& db, Random& random,
                          int columns = kLayoutColumns);

// Writes into out an answer from `replies`: one of its lines drawn and expanded as a macro naming the
// category would be, @?@ giving alias. Nothing when the category has no lines.
void expand_reply(std::string& out, const Category& replies, std::string_view alias, const PhraseDatabase& db,
                  Random& random);
// Appends to line that answer wrapped for a terminal `columns` wide.
void render_reply_message(std::string& line, const Category& replies, std::string_view alias,
                          const PhraseDatabase& db, Random& random, int columns = kLayoutColumns);

}  // namespace velmora
