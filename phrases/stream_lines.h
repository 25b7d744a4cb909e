// The physical lines of a stream given as the data file, taken as they arrive, so that loading can stop
// at the first line it refuses instead of reading the stream to its end first.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "phrases/data_line.h"
#include "phrases/file_bytes.h"

namespace velmora {

// A meaningful line of a stream that runs on this long without a line end is cut here: no line of that
// length fits, and its end may never come.
inline constexpr std::size_t kLongestStreamLine = std::size_t{1} << 20;

// Reads the stream into block as its lines are asked for. Each line is decoded as loading decodes the
// whole file: its bytes are UTF-8 while everything up to it is valid UTF-8, else code page 437.
class StreamLines {
 public:
  // as_cp437: take every byte as code page 437 from the start.
  StreamLines(FileReader& reader, ByteBlock& block, bool as_cp437);
  // The next physical line, valid until the next call; nullopt at the end of the text, or when reading
  // failed (then failure() says why) or changed_decoding().
  std::optional<DataLine> next();
  const std::optional<std::string>& failure() const { return failure_; }
  // The text turned out not to be UTF-8 after earlier lines were taken as UTF-8: read them again
  // as code page 437.
  bool changed_decoding() const { return changed_decoding_; }

 private:
  // Reads more; false at the end of the stream or on failure.
  bool read_more();
  // Whether the line from next_ that has no end yet would be read as meaningful: decided by its first
  // byte as text mode gives it; nullopt while that is not known yet.
  std::optional<bool> open_line_is_meaningful() const;
  // The line [start, stop) of block_ as text mode gives it; open: it has no end yet.
  DataLine decoded(std::size_t start, std::size_t stop, bool open);

  FileReader& reader_;
  ByteBlock& block_;
  std::size_t next_ = 0;         // offset of the next physical line
  std::size_t searched_ = 0;     // no LF or Ctrl-Z between next_ and here
  std::size_t end_of_text_ = 0;  // the first Ctrl-Z, or the end of the stream once known
  bool at_end_ = false;          // end_of_text_ is known
  bool as_cp437_;
  bool took_utf8_ = false;
  bool changed_decoding_ = false;
  bool cut_ = false;
  int lines_read_ = 0;
  std::string line_;
  std::optional<std::string> failure_;
};

}  // namespace velmora
