// Text-mode reading of the phrase data file: its physical lines, and the meaningful lines among them.
#pragma once

#include <optional>
#include <string_view>

namespace velmora {

// One line as text mode gives it: no line end, dropped CRs removed; number is its physical line, from 1.
struct DataLine {
  std::string_view text;
  int number = 0;
  bool holds_nul = false;
  bool cut = false;  // text is only the start of a line too long to be read whole
};

// The part of bytes that text mode reads: everything before the first Ctrl-Z (byte 26).
std::string_view before_end_of_file_mark(std::string_view bytes);

// The physical lines of a text in memory, ended by LF. Dropped CRs are squeezed out of each line where
// it stands, so every line is a view into the text, valid as long as the text is.
class TextLines {
 public:
  TextLines(char* text, std::size_t size);
  // The next physical line, or nullopt at the end. A last line without a line end is taken whole.
  std::optional<DataLine> next();

 private:
  char* next_;
  char* end_;
  const char* next_cr_;   // the first CR at or after next_, or end_
  const char* next_nul_;  // the first NUL at or after next_, or end_
  int lines_read_ = 0;
};

// Drops the CRs text mode drops from the size bytes at line, in place; returns the new size.
std::size_t drop_carriage_returns(char* line, std::size_t size);

// The next line that is neither empty nor begins with ";", or nullopt at the end of the text. Skipped
// lines of any length are skipped whole.
template <class Lines>
std::optional<DataLine> read_data_line(Lines& lines) {
  while (std::optional<DataLine> line = lines.next())
    if (!line->text.empty() && line->text.front() != ';') return line;
  return std::nullopt;
}

}  // namespace velmora
