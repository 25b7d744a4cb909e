// Sample messages of each chat level and answers of each reply category, as the chat would show
// them.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "phrases/phrase_database.h"
#include "text/charset.h"
#include "text/random.h"

namespace velmora {

// The alias of the user answered in reply samples, for @?@.
inline constexpr std::string_view kSampleAlias = "Vieras";

// Under a heading per level 0-9 naming file and the template's line, count messages each: rendered
// as the chat renders a virtual user's message, its rows wrapped with their 17-space continuation,
// after an 18-column head holding the sample's number; text as Charset::glyph_text gives it. Then
// as many answers of each reply category, in file order, under a heading naming it and its header's
// line.
void write_samples(std::ostream& out, const std::string& file, const PhraseDatabase& db, int count,
                   Random& random, const Charset& charset);

}  // namespace velmora
