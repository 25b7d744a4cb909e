// Text-mode reading of the phrase data file: its physical lines, and the meaningful lines among them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The file's text up to its first Ctrl-Z, and how far reading has got.
struct DataText {
  std::string_view text;
  std::size_t next = 0;  // offset of the next physical line
  int lines_read = 0;    // physical lines consumed so far
};

// One line as text mode gives it: no line end, dropped CRs removed; number is its physical line, from 1.
struct DataLine {
  std::string text;
  int number = 0;
};

// The part of bytes that text mode reads: everything before the first Ctrl-Z (byte 26).
std::string_view before_end_of_file_mark(std::string_view bytes);

// The next physical line, or nullopt at the end of the text. A last line without a line end is taken whole.
std::optional<DataLine> read_physical_line(DataText& data);

// The next line that is neither empty nor begins with ";", or nullopt at the end of the text. Skipped
// lines of any length are skipped whole.
std::optional<DataLine> read_data_line(DataText& data);

}  // namespace velmora
