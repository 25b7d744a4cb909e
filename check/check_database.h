// Everything the checker finds in a loaded phrase database, in file line order.
#pragma once

#include "check/findings.h"
#include "phrases/phrase_database.h"

namespace velmora {

Diagnostics check_database(const PhraseDatabase& db);

}  // namespace velmora
