#include "phrases/loader.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "phrases/data_line.h"
#include "phrases/file_bytes.h"
#include "phrases/reply_category.h"
#include "phrases/stream_lines.h"
#include "text/cp437.h"
#include "text/decimal.h"
#include "text/quote.h"
#include "text/text_format.h"

namespace velmora {
namespace {

// Lengths as the file format gives them space: longer lines would be split by the reader and their
// rest read as the next line, so they are refused instead.
constexpr std::size_t kMaxCountLine = 253;
constexpr std::size_t kMaxHeader = 254;
constexpr std::size_t kMaxPhraseLine = 253;

// A name from the file in double quotes, as its glyphs in UTF-8, the loader's messages' charset.
std::string quoted(std::string_view name) {
  const Charset utf8;
  return quote_word(utf8.glyph_text(name), utf8);
}

// "NAME=N" with N in digits: a line that reads as a category header.
bool reads_as_header(std::string_view text) {
  const std::size_t equals = text.find('=');
  return equals != std::string_view::npos && equals > 0 && holds_decimal(text.substr(equals + 1));
}

// What loading found: the categories whose headers it accepted, and, when it keeps them, the phrase
// lines of all categories in file order and what follows them.
struct Found {
  std::int32_t count = 0;
  PhraseDatabase::PastCount past_count;
  std::vector<Category> categories;
  std::vector<std::size_t> first_line;  // of each category in lines
  bool keep_lines = false;
  const char* text = nullptr;  // what the lines' offsets count from
  std::vector<LineSpan> lines;
  std::vector<int> line_numbers;
};

template <class Lines>
struct Loading {
  Lines& data;
  const std::string& file;
  LoadError& error;
  Found& found;

  bool fail(int line, std::string what) {
    error = LoadError{file, line, std::move(what)};
    return false;
  }

  // A meaningful line that the format can hold: free of NUL bytes and short enough.
  bool check_line(const DataLine& line, std::size_t limit, std::string_view kind) {
    return (!line.holds_nul && !line.cut && line.text.size() <= limit) || refuse_line(line, limit, kind);
  }

  // Why check_line refuses line; false.
  bool refuse_line(const DataLine& line, std::size_t limit, std::string_view kind) {
    if (line.holds_nul) return fail(line.number, std::string(kind) + " holds a NUL byte");
    if (line.cut)
      return fail(line.number, std::string(kind) + " runs on for more than " +
                                   std::to_string(kLongestStreamLine) + " bytes; at most " +
                                   std::to_string(limit) + " characters fit");
    if (line.text.size() > limit)
      return fail(line.number, std::string(kind) + " is " + std::to_string(line.text.size()) +
                                   " characters long; at most " + std::to_string(limit) + " fit");
    return false;
  }

  // What the notes of a refusal tell: the count line, what was read after it, and the category being
  // read.
  int count_line = 0;
  std::string count_text = {};
  int read_since_count = 0;       // meaningful lines after the count line
  bool count_fits_lines = false;  // line count + 1 after the count line reads as a header
  std::string first_header = {};
  int first_header_line = 0;
  int header_line = 0;        // of the category being read; 0 before its header is read
  bool header_taken = false;  // its header was accepted
  int last_phrase_line = 0;   // the last line read as a phrase line
  int comment_in_lines = 0;   // the first ";" line among the lines of the last category read

  // The next meaningful line, counted from the count line.
  auto next_line(int* first_comment = nullptr) {
    auto line = read_data_line(data, first_comment);
    if (line && ++read_since_count - 1 == found.count) count_fits_lines = reads_as_header(line->text);
    return line;
  }

  bool load_count() {
    const auto line = read_data_line(data);
    if (!line)
      return fail(0,
                  "no count line: the first line that is not a comment gives the number of categories, "
                  "as in KATEGORIAT=15");
    if (!check_line(*line, kMaxCountLine, "the count line")) return false;
    const std::size_t equals = line->text.find('=');
    if (equals == std::string_view::npos)
      return fail(line->number,
                  "the count line has no \"=\": it gives the number of categories, as in KATEGORIAT=15");
    const std::string_view number = line->text.substr(equals + 1);
    if (!holds_decimal(number))
      return fail(line->number,
                  "the count line's " + quoted(number) +
                      " is not a number: it gives the number of categories, as in KATEGORIAT=15");
    found.count = parse_decimal(number);
    if (found.count <= 0)
      return fail(line->number, "the count line gives " + std::to_string(found.count) +
                                    " categories; at least 1 is needed");
    count_line = line->number;
    count_text = std::string(line->text);
    return true;
  }

  bool load_category() {
    const int index = static_cast<int>(found.categories.size());
    header_line = 0;
    header_taken = false;
    const auto header = next_line();
    if (!header)
      return fail(count_line, "the count line declares " + std::to_string(found.count) +
                                  " categories, but the file ends after " + std::to_string(index));
    header_line = header->number;
    if (index == 0) {
      first_header = std::string(header->text);
      first_header_line = header->number;
    }
    if (!check_line(*header, kMaxHeader, "the category header")) return false;
    const std::size_t equals = header->text.find('=');
    if (equals == std::string_view::npos)
      return fail(header->number,
                  "the category header has no \"=\": it gives the name and the number of lines, "
                  "as in TERVEHDYS=12");
    Category category;
    category.name = std::string(header->text.substr(0, equals));
    category.line_count = parse_decimal(header->text.substr(equals + 1));
    category.header_line = header->number;
    const std::size_t most_name = is_reply_category(category.name) ? kMaxReplyCategoryName : kMaxCategoryName;
    if (category.name.size() > most_name)
      return fail(header->number, "the category name is " + std::to_string(category.name.size()) +
                                      " characters long; at most " + std::to_string(most_name) + " fit");
    if (category.line_count < 0)
      return fail(header->number,
                  "category " + quoted(category.name) + " declares " + counted_lines(category.line_count));
    if (index == 0 && category.line_count < kLevelTemplates)
      return fail(header->number, "the first category, " + quoted(category.name) + ", declares " +
                                      counted_lines(category.line_count) +
                                      "; it needs 10, the templates of the chat levels 0-9");
    header_taken = true;
    const std::string& name = found.categories.emplace_back(std::move(category)).name;
    found.first_line.push_back(found.lines.size());
    const std::int32_t line_count = found.categories.back().line_count;
    comment_in_lines = 0;

    // Lines are kept as they arrive: the declared count is only trusted once the lines are there.
    for (std::int32_t k = 0; k < line_count; ++k) {
      const auto line = next_line(&comment_in_lines);
      if (!line)
        return fail(header_line, "the file ends " + counted_lines(line_count - k) + " short of category " +
                                     quoted(name) + ", which declares " + std::to_string(line_count));
      if (!check_line(*line, kMaxPhraseLine, "the phrase line")) return false;
      last_phrase_line = line->number;
      if (found.keep_lines) {
        found.lines.push_back({static_cast<std::uint32_t>(line->text.data() - found.text),
                               static_cast<std::uint32_t>(line->text.size())});
        found.line_numbers.push_back(line->number);
      }
    }
    return true;
  }

  // An error in the first category, when the count line would be a header with as many lines as come
  // before the next line that reads as one: the file may lack its count line.
  void note_count_line_as_header() {
    while (read_since_count <= found.count && next_line()) {
    }
    if (!count_fits_lines) return;
    error.notes.push_back(
        {count_line, "this line, " + quoted(count_text) + ", was read as the count line and line " +
                         std::to_string(first_header_line) + ", " + quoted(first_header) +
                         ", as the first category header: if it is a category, the count line before it is "
                         "missing (as in KATEGORIAT=15)"});
  }

  // An error at a line read as a header: the category before it declares the lines that led there.
  void note_lines_before_header() {
    const Category& before = found.categories.back();
    if (before.line_count == 0) {
      error.notes.push_back(
          {before.header_line, "category " + quoted(before.name) + " declares 0 lines, so line " +
                                   std::to_string(header_line) + " was read as the next header"});
    } else {
      error.notes.push_back(
          {before.header_line, "category " + quoted(before.name) + " declares " +
                                   counted_lines(before.line_count) + ", the last of them line " +
                                   std::to_string(last_phrase_line) + ", so line " +
                                   std::to_string(header_line) + " was read as the next header"});
    }
    if (comment_in_lines > 0)
      error.notes.push_back({comment_in_lines, "this line among those of category " + quoted(before.name) +
                                                   " begins with \";\": it was read as a comment, not "
                                                   "counted as one of its lines"});
  }

  // Lines after the last counted category that read as categories: skipped whole, as the count asks.
  void find_categories_past_count() {
    found.past_count.count_line = count_line;
    for (auto header = read_data_line(data); header && reads_as_header(header->text);
         header = read_data_line(data)) {
      if (found.past_count.first_header == 0) found.past_count.first_header = header->number;
      ++found.past_count.categories;
      const std::int32_t lines = parse_decimal(header->text.substr(header->text.find('=') + 1));
      for (std::int32_t k = 0; k < lines; ++k)
        if (!read_data_line(data)) return;
    }
  }

  bool load() {
    if (!load_count()) return false;
    for (std::int32_t i = 0; i < found.count; ++i) {
      if (load_category()) continue;
      if (i == 0) {
        note_count_line_as_header();
      } else if (header_line > 0 && !header_taken) {
        note_lines_before_header();
      }
      return false;
    }
    if (found.keep_lines) find_categories_past_count();
    return true;
  }
};

// One line per category whose header was read, as the loading goes; a refused file gets those before it.
void announce(const Found& found, Streams& streams) {
  for (const Category& category : found.categories)
    streams.write_out(format_text("Ladataan kategoria %s...\n", {category.name}));
}

// Where text mode's text lies in a file's bytes: after a byte order mark, up to the first Ctrl-Z.
struct TextSpan {
  std::size_t start = 0;
  std::size_t size = 0;
};

// The text of block as text mode reads it: UTF-8 is judged and converted in one pass into a block of
// its own, which replaces block once the whole text has proved to be UTF-8; any other text is code
// page 437 already and stays where it is.
TextSpan decoded_text(ByteBlock& block) {
  // A byte order mark is no character of the text: left in, it would turn a first comment line into
  // the count line.
  const std::size_t start = block.view().starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  const std::string_view bytes = block.view().substr(start);
  const std::string_view text = bytes.substr(0, std::min(bytes.find(kEndOfFileMark), bytes.size()));
  ByteBlock converted;
  if (!converted.reserve_more(text.size() + 1)) throw std::bad_alloc();
  const std::optional<std::size_t> size = utf8_to_cp437(text, converted.data());
  // The same size means every character was one byte: ASCII, the same either way.
  if (!size || *size == text.size()) return {start, text.size()};
  converted.grow(*size);
  block = std::move(converted);  // the file's bytes go with converted, before the lines take memory
  return {0, *size};
}

// Loads the whole file's bytes into a database that keeps them.
std::optional<PhraseDatabase> load_block(ByteBlock block, const std::string& file, Streams& streams,
                                         LoadError& error) {
  const TextSpan text = decoded_text(block);
  TextLines data(block.data() + text.start, text.size);
  Found found;
  found.keep_lines = true;
  found.text = block.data();
  const bool loaded = Loading<TextLines>{data, file, error, found}.load();
  announce(found, streams);
  if (!loaded) return std::nullopt;
  for (std::size_t c = 0; c < found.categories.size(); ++c) {
    Category& category = found.categories[c];
    const auto count = static_cast<std::size_t>(category.line_count);
    category.lines = PhraseLines(found.text, {found.lines.data() + found.first_line[c], count});
    category.line_numbers = {found.line_numbers.data() + found.first_line[c], count};
  }
  PhraseDatabase db(std::move(block), found.count, std::move(found.categories), std::move(found.lines),
                    std::move(found.line_numbers));
  db.past_count = found.past_count;
  return db;
}

// Reads a stream line by line as the loader reads it, up to its first refused line. True when no line
// was refused; otherwise error says why and the categories read so far are announced.
bool stream_is_loadable(FileReader& reader, ByteBlock& block, const std::string& file, Streams& streams,
                        LoadError& error) {
  for (bool as_cp437 : {false, true}) {
    StreamLines data(reader, block, as_cp437);
    Found found;
    const bool loaded = Loading<StreamLines>{data, file, error, found}.load();
    if (data.failure()) {
      error = LoadError{file, 0, *data.failure()};
      return false;
    }
    if (data.changed_decoding()) continue;
    if (loaded) return true;
    announce(found, streams);
    return false;
  }
  return true;
}

}  // namespace

std::string describe(const LoadError& error) {
  const std::string file = error.file.empty() ? "\"\"" : error.file;
  if (error.line <= 0) return file + ": " + error.what;
  return file + ":" + std::to_string(error.line) + ": " + error.what;
}

std::optional<PhraseDatabase> load_phrase_bytes(std::string_view bytes, const std::string& file,
                                                Streams& streams, LoadError& error) {
  ByteBlock block;
  if (!block.reserve_more(bytes.size() + 1)) throw std::bad_alloc();
  std::copy(bytes.begin(), bytes.end(), block.data());
  block.grow(bytes.size());
  return load_block(std::move(block), file, streams, error);
}

std::optional<PhraseDatabase> load_phrase_database(const std::string& path, Streams& streams,
                                                   LoadError& error) {
  FileReader reader;
  ByteBlock block;
  std::string reason;
  if (!reader.open(path, reason)) {
    if (path.empty()) reason += " (the name follows -f directly, as in -fVELMORA.DAT)";
    error = LoadError{path, 0, std::move(reason)};
    return std::nullopt;
  }
  // A stream is judged line by line as it arrives: /dev/zero is refused at its first byte, not after
  // the size limit.
  if (reader.is_stream() && !stream_is_loadable(reader, block, path, streams, error)) return std::nullopt;
  if (!reader.read_to_end(block, reason)) {
    error = LoadError{path, 0, std::move(reason)};
    return std::nullopt;
  }
  return load_block(std::move(block), path, streams, error);
}

}  // namespace velmora
