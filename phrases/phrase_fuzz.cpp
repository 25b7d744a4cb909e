// Arbitrary bytes as a phrase data file: loading, expanding every level and wrapping must neither
// crash nor hang, and messages must keep their bounds and wrap into rows that fit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "phrases/expand.h"
#include "phrases/loader.h"
#include "phrases/phrase_test_support.h"
#include "phrases/reply_category.h"
#include "phrases/wrap.h"

namespace {

// The rows of a message wrapped for a terminal `columns` wide fit its message column and hold exactly
// the message's characters.
void check_wrapped(const std::string& message, int columns) {
  std::string wrapped = message;
  velmora::wrap_message(wrapped, columns);
  std::string joined;
  std::size_t start = 0;
  for (bool first = true;; first = false) {
    const std::size_t end = wrapped.find("\r\n", start);
    std::string_view row =
        std::string_view(wrapped).substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!first) {
      const std::size_t indent = velmora::kContinuationIndent;
      if (row.substr(0, indent) != std::string(indent, ' ')) __builtin_trap();
      row.remove_prefix(indent);
    }
    if (row.size() > velmora::message_width(columns)) __builtin_trap();
    joined += row;
    if (end == std::string::npos) break;
    start = end + 2;
  }
  if (joined != message) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  velmora::phrase_test::RecordingStreams streams;
  velmora::LoadError error;
  const std::optional<velmora::PhraseDatabase> db =
      velmora::load_phrase_bytes(bytes, "fuzz.dat", streams, error);
  if (!db) {
    if (error.what.empty()) __builtin_trap();
    (void)velmora::describe(error);
    return 0;
  }
  if (db->categories.empty() || db->categories.front().lines.size() < 10) __builtin_trap();

  velmora::SeededRandom random(size);
  const int columns = 20 + static_cast<int>(size % 70);  // narrow, laid out for 40, and 80 or more
  for (int level = 0; level < 10; ++level) {
    std::string message;
    velmora::expand_template(message, velmora::level_template(*db, level), *db, random);
    if (message.size() > velmora::kMaxMessage) __builtin_trap();
    if (message.find('\n') == std::string::npos) check_wrapped(message, columns);
    std::string line(velmora::kHeadColumns, 'h');
    velmora::render_level_message(line, level, *db, random, columns);
  }
  // The answers of the reply categories, and of the one the input names as a user's line.
  for (const velmora::Category& category : db->categories) {
    if (!velmora::is_reply_category(category.name)) continue;
    std::string line(velmora::kHeadColumns, 'h');
    velmora::render_reply_message(line, category, "Aa@?@\x84", *db, random, columns);
  }
  (void)velmora::find_reply_category(*db, bytes.substr(0, 600));
  // The whole input as a template too: any text, macros of any name, the alias among them.
  std::string message;
  velmora::expand_template(message, bytes.substr(0, 600), *db, random, "Aa@?@\x84");
  if (message.size() > velmora::kMaxMessage) __builtin_trap();
  velmora::wrap_message(message, columns);
  return 0;
}
