// Findings within single phrase lines: macros naming no category, an unclosed "@", comment look-alikes.
#pragma once

#include "check/findings.h"
#include "phrases/phrase_database.h"

namespace velmora {

void check_lines(const PhraseDatabase& db, Diagnostics& out);

}  // namespace velmora
