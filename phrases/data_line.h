// Text-mode reading of the phrase data file: its physical lines, and the meaningful lines among them.
#pragma once

#include <cstddef>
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

// The physical lines of a text in memory, ended by LF. Dropped CRs are squeezed out of each line where
// it stands, so every line is a view into the text, valid as long as the text is.
class TextLines {
 public:
  TextLines(char* text, std::size_t size);
  // The same when the first CR and the first NUL (or the end) are known already.
  TextLines(char* text, std::size_t size, const char* first_cr, const char* first_nul);
  // The next physical line, or nullopt at the end. A last line without a line end is taken whole.
  std::optional<DataLine> next();

 private:
  char* next_;
  char* end_;
  const char* next_cr_;   // the first CR at or after next_, or end_
  const char* next_nul_;  // the first NUL at or after next_, or end_
  int lines_read_ = 0;
};

// The lines of a whole file's bytes as text mode reads them, decoded in place: cut at the first Ctrl-Z
// (byte 26), converted from UTF-8 when what stands before it is UTF-8, CRs dropped as lines are read.
TextLines text_mode_lines(char* bytes, std::size_t size);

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
