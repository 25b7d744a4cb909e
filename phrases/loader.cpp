#include "phrases/loader.h"

#include <cstdint>
#include <string>

#include "phrases/data_line.h"
#include "phrases/file_bytes.h"
#include "text/cp437.h"
#include "text/decimal.h"
#include "text/text_format.h"

namespace velmora {
namespace {

// Lengths as the file format gives them space: longer lines would be split by the reader and their
// rest read as the next line, so they are refused instead.
constexpr std::size_t kMaxCountLine = 253;
constexpr std::size_t kMaxHeader = 254;
constexpr std::size_t kMaxPhraseLine = 253;
constexpr std::size_t kMaxName = 79;

// "1 line", "3 lines".
std::string lines(std::int64_t n) {
  return std::to_string(n) + (n == 1 ? " line" : " lines");
}

// A name from the file as its glyphs in UTF-8, so that no byte of it reaches the terminal as a control code.
std::string quoted(std::string_view name) {
  std::string text = "\"";
  for (char c : name) text += cp437_glyph_utf8(static_cast<std::uint8_t>(c));
  return text + "\"";
}

// Editors that save UTF-8 may put a byte order mark first. It is no character of the text, and left
// in it would turn a first comment line into the count line.
std::string_view without_byte_order_mark(std::string_view bytes) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return bytes.starts_with(kMark) ? bytes.substr(kMark.size()) : bytes;
}

struct Loading {
  DataText data;
  const std::string& file;
  Streams& streams;
  LoadError& error;

  bool fail(int line, std::string what) {
    error = LoadError{file, line, std::move(what)};
    return false;
  }

  // A meaningful line that the format can hold: short enough and free of NUL bytes.
  bool check_line(const DataLine& line, std::size_t limit, std::string_view kind) {
    if (line.text.size() > limit)
      return fail(line.number, std::string(kind) + " is " + std::to_string(line.text.size()) +
                                   " characters long; at most " + std::to_string(limit) + " fit");
    if (line.text.find('\0') != std::string::npos)
      return fail(line.number, std::string(kind) + " holds a NUL byte");
    return true;
  }

  bool load_count(PhraseDatabase& db, int& count_line) {
    const std::optional<DataLine> line = read_data_line(data);
    if (!line)
      return fail(0,
                  "no count line: the first line that is not a comment gives the number of categories, "
                  "as in KATEGORIAT=15");
    if (!check_line(*line, kMaxCountLine, "the count line")) return false;
    const std::size_t equals = line->text.find('=');
    if (equals == std::string::npos)
      return fail(line->number,
                  "the count line has no \"=\": it gives the number of categories, as in KATEGORIAT=15");
    db.count = parse_decimal(std::string_view(line->text).substr(equals + 1));
    if (db.count <= 0)
      return fail(line->number,
                  "the count line gives " + std::to_string(db.count) + " categories; at least 1 is needed");
    count_line = line->number;
    return true;
  }

  bool load_category(PhraseDatabase& db, int count_line) {
    const int index = static_cast<int>(db.categories.size());
    const std::optional<DataLine> header = read_data_line(data);
    if (!header)
      return fail(count_line, "the count line declares " + std::to_string(db.count) +
                                  " categories, but the file ends after " + std::to_string(index));
    if (!check_line(*header, kMaxHeader, "the category header")) return false;
    const std::size_t equals = header->text.find('=');
    if (equals == std::string::npos)
      return fail(header->number,
                  "the category header has no \"=\": it gives the name and the number of lines, "
                  "as in TERVEHDYS=12");
    Category category;
    category.name = header->text.substr(0, equals);
    category.line_count = parse_decimal(std::string_view(header->text).substr(equals + 1));
    category.header_line = header->number;
    if (category.name.size() > kMaxName)
      return fail(header->number, "the category name is " + std::to_string(category.name.size()) +
                                      " characters long; at most " + std::to_string(kMaxName) + " fit");
    if (category.line_count < 0)
      return fail(header->number,
                  "category " + quoted(category.name) + " declares " + lines(category.line_count));
    if (index == 0 && category.line_count < kLevelTemplates)
      return fail(header->number, "the first category, " + quoted(category.name) + ", declares " +
                                      lines(category.line_count) +
                                      "; it needs 10, the templates of the chat levels 0-9");
    streams.write_out(format_text("Ladataan kategoria %s...\n", {category.name}));

    // Lines are kept as they arrive: the declared count is only trusted once the lines are there.
    for (std::int32_t k = 0; k < category.line_count; ++k) {
      std::optional<DataLine> line = read_data_line(data);
      if (!line)
        return fail(header->number, "the file ends " + lines(category.line_count - k) +
                                        " short of category " + quoted(category.name) + ", which declares " +
                                        std::to_string(category.line_count));
      if (!check_line(*line, kMaxPhraseLine, "the phrase line")) return false;
      category.lines.push_back(std::move(line->text));
      category.line_numbers.push_back(line->number);
    }
    db.categories.push_back(std::move(category));
    return true;
  }
};

}  // namespace

std::string describe(const LoadError& error) {
  const std::string file = error.file.empty() ? "\"\"" : error.file;
  if (error.line <= 0) return file + ": " + error.what;
  return file + ":" + std::to_string(error.line) + ": " + error.what;
}

std::optional<PhraseDatabase> load_phrase_bytes(std::string_view bytes, const std::string& file,
                                                Streams& streams, LoadError& error) {
  // Text mode ends the file at Ctrl-Z, so only what stands before it decides whether the file is UTF-8.
  const std::string text = outside_text_to_cp437(before_end_of_file_mark(without_byte_order_mark(bytes)));
  Loading loading{DataText{text}, file, streams, error};
  PhraseDatabase db;
  int count_line = 0;
  if (!loading.load_count(db, count_line)) return std::nullopt;
  for (std::int32_t i = 0; i < db.count; ++i)
    if (!loading.load_category(db, count_line)) return std::nullopt;
  index_categories(db);
  return db;
}

std::optional<PhraseDatabase> load_phrase_database(const std::string& path, Streams& streams,
                                                   LoadError& error) {
  std::string bytes;
  std::string reason;
  if (!read_file_bytes(path, bytes, reason)) {
    if (path.empty()) reason += " (the name follows -f directly, as in -fVELMORA.DAT)";
    error = LoadError{path, 0, std::move(reason)};
    return std::nullopt;
  }
  return load_phrase_bytes(bytes, path, streams, error);
}

}  // namespace velmora
