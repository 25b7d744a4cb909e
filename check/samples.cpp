/*
 * Prints sample messages to a stream, first for the level templates at the front of the database,
 * then for its reply categories. One shared loop renders, numbers and converts the messages; only
 * the rendering differs between the two kinds. The draws come from a single Random in the order of
 * printing.
 */
#include "check/samples.h"

#include <algorithm>

#include "check/category_graph.h"
#include "phrases/expand.h"
#include "phrases/line_layout.h"
#include "phrases/reply_category.h"
#include "text/decimal.h"
#include "text/text_format.h"

namespace velmora {
namespace {

// Where the chat's node tag has its number: the sample's number, then its ".".
constexpr std::size_t kNumberColumns = 3;

// The sample's number where the chat has its head, so the rows keep the chat's columns.
std::string sample_head(int number) {
  std::string head = right_aligned(number, kNumberColumns) + ".";
  // The test keeps the unsigned difference from wrapping when a head is wider than kHeadColumns.
  if (head.size() < kHeadColumns) head.append(kHeadColumns - head.size(), ' ');
  return head;
}

// The wrapped message's row breaks become line ends; everything else is data.
std::string message_rows(std::string_view message, const Charset& charset) {
  // Rows are converted one by one so that a break's two bytes never reach glyph_text as data; a
  // lone CR or LF does.
  std::string out;
  std::size_t start = 0;
  for (std::size_t brk = message.find("\r\n"); brk != std::string_view::npos;
       brk = message.find("\r\n", start)) {
    out += charset.glyph_text(message.substr(start, brk - start));
    out += '\n';
    start = brk + 2;
  }
  out += charset.glyph_text(message.substr(start));
  return out;
}

}  // namespace

void write_samples(std::ostream& out, const std::string& file, const PhraseDatabase& db, int count,
                   Random& random, const Charset& charset) {
  // front() below needs at least one category.
  if (db.categories.empty()) return;
  auto write_messages = [&](const auto& render) {
    for (int i = 1; i <= count; ++i) {
      std::string message;
      render(message);
      out << sample_head(i) << message_rows(message, charset) << '\n';
    }
  };
  const Category& templates = db.categories.front();
  // With fewer lines than kLevelTemplates only the levels that have a template are sampled, so
  // level stays a valid index into templates.lines.
  const int levels = static_cast<int>(std::min<std::size_t>(kLevelTemplates, templates.lines.size()));
  for (int level = 0; level < levels; ++level) {
    if (level > 0) out << '\n';
    out << file
        << format_text(", level %d (line %d):\n",
                       {level, phrase_line_number(templates, static_cast<std::size_t>(level))});
    write_messages([&](std::string& message) { render_level_message(message, level, db, random); });
  }
  for (const Category& replies : db.categories) {
    if (!is_reply_category(replies.name)) continue;
    out << '\n'
        << file
        << format_text(", replies \"%s\" (line %d):\n",
                       {charset.glyph_text(replies.name), replies.header_line});
    write_messages(
        [&](std::string& message) { render_reply_message(message, replies, kSampleAlias, db, random); });
  }
}

}  // namespace velmora
