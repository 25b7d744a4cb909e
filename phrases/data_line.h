// Text-mode reading of the phrase data file: its physical lines, and the meaningful lines among them.
#pragma once

#include <cstddef>
#include <limits>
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

// A line of a stream given as the data file that runs on this long is cut here: no line of that length
// fits, and its end may never come.
inline constexpr std::size_t kLongestStreamLine = std::size_t{1} << 20;

// The physical lines of a text in memory, ended by LF. Dropped CRs are squeezed out of each line where
// it stands, so every line is a view into the text, valid as long as the text is.
class TextLines {
 public:
  // A line of more than longest bytes is cut to them.
  TextLines(char* text, std::size_t size, std::size_t longest = std::numeric_limits<std::size_t>::max())
      : next_(text), end_(text + size), longest_(longest) {}
  // The next physical line, valid until the next call, or nullptr at the end. A last line without a
  // line end is taken whole.
  const DataLine* next();
  // Whether next() has been called at the end.
  bool ran_out() const { return ran_out_; }

 private:
  char* next_;
  char* end_;
  std::size_t longest_;
  bool ran_out_ = false;
  DataLine line_;
};

// Drops the CRs text mode drops from the size bytes at line, in place; returns the new size.
std::size_t drop_carriage_returns(char* line, std::size_t size);

// The next line that is neither empty nor begins with ";", or nullptr at the end of the text. Skipped
// lines of any length are skipped whole; the first skipped line that begins with ";" goes in
// first_comment when that is given and still 0.
const DataLine* read_data_line(TextLines& lines, int* first_comment = nullptr);

}  // namespace velmora
