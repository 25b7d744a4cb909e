// Text-mode reading of the phrase data file: its physical lines, and the meaningful lines among them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

// What text mode makes of a file's bytes before it reads lines: where its text ends (the first Ctrl-Z,
// byte 26, or the end) and, when judged, whether that text is UTF-8 to be converted.
enum class TextEncoding { kUnjudged, kCp437, kUtf8 };
struct TextShape {
  std::size_t size = 0;
  TextEncoding encoding = TextEncoding::kUnjudged;
};

// Finds the shape of a file's bytes as they arrive, so that each piece is looked at while it is still
// in the cache from its read.
class TextShapeScan {
 public:
  // judge: find out whether the text is UTF-8; otherwise only where it ends.
  explicit TextShapeScan(bool judge) : invalid_(!judge), judge_(judge) {}
  // The block's bytes [0, size) are what has arrived so far; the last call has last set.
  void take(const char* bytes, std::size_t size, bool last);
  // After the last take.
  TextShape shape() const;

 private:
  std::size_t searched_ = 0;  // no Ctrl-Z before here
  std::size_t judged_ = 0;    // the text before here is judged as UTF-8
  std::size_t end_ = 0;       // the first Ctrl-Z, once found or the last piece is in
  bool ended_ = false;
  bool invalid_;       // not UTF-8 (code page 437 already), or not judged
  bool utf8_ = false;  // valid UTF-8 with a non-ASCII character so far
  bool judge_;
};

// The shape of a whole text, judged.
TextShape text_shape(const char* bytes, std::size_t size);

// Bit k of each mask stands for byte k of a block of text.
inline constexpr std::size_t kMaskedBlock = 64;
struct LineMasks {
  std::uint64_t line_feeds = 0;
  std::uint64_t returns_and_nuls = 0;
};
// The masks of the first kMaskedBlock bytes at block, or of all size when fewer.
LineMasks line_masks(const char* block, std::size_t size);

// The physical lines of a text in memory, ended by LF. Dropped CRs are squeezed out of each line where
// it stands, so every line is a view into the text, valid as long as the text is.
class TextLines {
 public:
  TextLines(char* text, std::size_t size)
      : next_(text), end_(text + size), block_(text), masks_(line_masks(text, size)) {}
  // The next physical line, valid until the next call, or nullptr at the end. A last line without a
  // line end is taken whole. Handed out where it stands: copying a line out costs more than finding it.
  const DataLine* next();

 private:
  // Moves on to the next block of the text; false when there is none.
  bool scan_next_block();

  char* next_;
  char* end_;
  // The lines are found through the masks of the block of text that next_ lies in: a test of a few
  // bits finds the end of a line and whether it holds a CR or a NUL.
  char* block_;
  LineMasks masks_;
  DataLine line_;
};

// About how many lines a text holds, judged from its start.
std::size_t estimated_line_count(const char* text, std::size_t size);

// Drops the CRs text mode drops from the size bytes at line, in place; returns the new size.
std::size_t drop_carriage_returns(char* line, std::size_t size);

// The next line that is neither empty nor begins with ";", or none at the end of the text. Skipped
// lines of any length are skipped whole.
template <class Lines>
auto read_data_line(Lines& lines) -> decltype(lines.next()) {
  for (;;) {
    auto line = lines.next();
    if (!line || (!line->text.empty() && line->text.front() != ';')) return line;
  }
}

}  // namespace velmora
