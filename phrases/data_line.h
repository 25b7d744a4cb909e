// Text-mode reading of the phrase data file: its physical lines, and the meaningful lines among them.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora {

// The byte that ends a file's text in text mode (Ctrl-Z), and the mark some editors put before UTF-8.
inline constexpr char kEndOfFileMark = 26;
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The first c in [from, end), or end.
const char* find_or_end(const char* from, const char* end, char c);

// One line as text mode gives it: no line end, dropped CRs removed; number is its physical line, from 1.
struct DataLine {
  std::string_view text;
  int number = 0;
  bool holds_nul = false;
  bool cut = false;  // text is only the start of a line too long to be read whole
};

// The physical lines of a text in memory, ended by LF. Dropped CRs are squeezed out of each line where
// it stands, so every line is a view into the text, valid as long as the text is.
class TextLines {
 public:
  TextLines(char* text, std::size_t size) : next_(text), end_(text + size) {}
  // The next physical line, valid until the next call, or nullptr at the end. A last line without a
  // line end is taken whole.
  const DataLine* next();

 private:
  char* next_;
  char* end_;
  DataLine line_;
};

// Drops the CRs text mode drops from the size bytes at line, in place; returns the new size.
std::size_t drop_carriage_returns(char* line, std::size_t size);

// The next line that is neither empty nor begins with ";", or none at the end of the text. Skipped
// lines of any length are skipped whole; the first skipped line that begins with ";" goes in
// first_comment when that is given and still 0.
template <class Lines>
auto read_data_line(Lines& lines, int* first_comment = nullptr) -> decltype(lines.next()) {
  for (;;) {
    auto line = lines.next();
    if (!line || (!line->text.empty() && line->text.front() != ';')) return line;
    if (first_comment != nullptr && *first_comment == 0 && !line->text.empty()) *first_comment = line->number;
  }
}

}  // namespace velmora
