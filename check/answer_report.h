// velmora-check --answer: which reply category answers a line the user would type, with samples.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "phrases/phrase_database.h"
#include "text/charset.h"
#include "text/random.h"

namespace velmora {

// Answers drawn for each line that gets one.
inline constexpr int kAnswerSamples = 3;

// A line as the user would type it: its code page 437 bytes, and as a report shows it.
struct TypedText {
  std::string cp437;
  std::string shown;
};

// For each text in order, its address removed as the chat removes it, one of
//   FILE:LINE: "TEXT" is answered by trigger T (the word "W")   (LINE: the reply category's header)
//   FILE:LINE: "TEXT" gets only the fallback                    (LINE: the fallback's header)
//   FILE: "TEXT" gets no answer
// and after either of the first two, kAnswerSamples answers drawn from random, each indented by two
// spaces, @?@ giving the sample alias. file and the shown texts are written as given, data through
// charset. Returns whether every text gets an answer from a reply category other than the fallback.
bool write_answers(std::ostream& out, const std::string& file, const PhraseDatabase& db,
                   const std::vector<TypedText>& texts, Random& random, const Charset& charset);

}  // namespace velmora
