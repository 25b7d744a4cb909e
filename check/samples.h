// Sample messages of each chat level, as the chat would show them.
#pragma once

#include <ostream>
#include <string>

#include "phrases/phrase_database.h"
#include "text/random.h"

namespace velmora {

// Under a heading per level 0-9 naming file and the template's line, count messages each: rendered
// as the chat renders a virtual user's message, its rows wrapped with their 17-space continuation,
// after an 18-column head holding the sample's number; text as output_text gives it.
void write_samples(std::ostream& out, const std::string& file, const PhraseDatabase& db, int count,
                   Random& random, bool utf8);

}  // namespace velmora
