// Reading the phrase data file into the phrase database.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/streams.h"
#include "phrases/phrase_database.h"

namespace velmora {

// The field a category's name is kept in: a longer name is refused. A reply category's name is its
// list of trigger words, and may fill its whole header line.
inline constexpr std::size_t kMaxCategoryName = 79;
inline constexpr std::size_t kMaxReplyCategoryName = 253;

// A line that tells more of why a file was refused: where, and what.
struct LoadNote {
  int line = 0;
  std::string what;
};

// Why a file was refused: where (line 0 when there is no line to name) and what is wrong; then, for a
// checker to show, the notes on what led to it.
struct LoadError {
  std::string file;
  int line = 0;
  std::string what;
  std::vector<LoadNote> notes = {};
};

// "FILE:LINE: what" (or "FILE: what" without a line), the notes left out; each program puts its own
// name before it.
std::string describe(const LoadError& error);

// Reads the file at path; writes "Ladataan kategoria %s...\n" for each category to standard output.
// On a bad file returns nullopt with error filled in.
std::optional<PhraseDatabase> load_phrase_database(const std::string& path, Streams& streams,
                                                   LoadError& error);

// The same for the bytes of a file already in memory; file names the file in errors.
std::optional<PhraseDatabase> load_phrase_bytes(std::string_view bytes, const std::string& file,
                                                Streams& streams, LoadError& error);

}  // namespace velmora
