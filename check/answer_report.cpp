/*
 * Runs each typed text through address removal, word matching and reply expansion, and writes the
 * outcome as text. write_answers takes the texts in order and hands each to append_answer, which
 * settles on the matched category, the fallback or no answer, and has write_samples_of add drawn
 * answers for the first two. The draws all come from the one Random passed in, so the samples
 * shown for a text depend on the texts before it.
 */
#include "check/answer_report.h"

#include "check/samples.h"
#include "phrases/expand.h"
#include "phrases/line_address.h"
#include "phrases/reply_category.h"
#include "text/text_format.h"

namespace velmora {
namespace {

void write_samples_of(std::string& report, const Category& replies, const PhraseDatabase& db, Random& random,
                      const Charset& charset) {
  std::string answer;
  for (int i = 0; i < kAnswerSamples; ++i) {
    expand_reply(answer, replies, kSampleAlias, db, random);
    report += "  ";
    charset.append_glyph_text(report, answer);
    report += '\n';
  }
}

// The report on one text; whether a reply category other than the fallback answers it.
bool append_answer(std::string& report, const std::string& file, const PhraseDatabase& db,
                   const TypedText& text, Random& random, const Charset& charset) {
  const std::string_view said = said_text(text.cp437);
  const std::string& shown = text.shown;
  // The chat answers nothing for a line that is only an address, nor from a category without lines.
  const ReplyMatch match = said.empty() ? ReplyMatch{} : match_reply(db, words_of_line(said));
  if (match.category != nullptr && !match.category->lines.empty()) {
    append_format(report, "%s:%d: %s is answered by trigger %s (the word \"%s\")\n",
                  {file, match.category->header_line, shown, charset.glyph_text(match.trigger),
                   charset.glyph_text(match.word)});
    write_samples_of(report, *match.category, db, random, charset);
    return true;
  }
  // A match on a category without lines does not fall through to the fallback: it ends as "gets no
  // answer", as does a text that is empty once its address is removed.
  const Category* fallback = said.empty() || match.category != nullptr ? nullptr : find_fallback_reply(db);
  if (fallback != nullptr && !fallback->lines.empty()) {
    append_format(report, "%s:%d: %s gets only the fallback\n", {file, fallback->header_line, shown});
    write_samples_of(report, *fallback, db, random, charset);
    return false;
  }
  append_format(report, "%s: %s gets no answer\n", {file, shown});
  return false;
}

}  // namespace

bool write_answers(std::ostream& out, const std::string& file, const PhraseDatabase& db,
                   const std::vector<TypedText>& texts, Random& random, const Charset& charset) {
  bool all_answered = true;
  std::string report;
  for (const TypedText& text : texts) {
    report.clear();
    // append_answer runs for every text, even after one has failed, so the report is complete. An
    // empty list of texts returns true.
    if (!append_answer(report, file, db, text, random, charset)) all_answered = false;
    out << report;
  }
  return all_answered;
}

}  // namespace velmora
