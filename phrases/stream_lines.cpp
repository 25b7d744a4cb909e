#include "phrases/stream_lines.h"

#include <algorithm>

#include "text/cp437.h"

namespace velmora {
namespace {

// The offset of the first c in [from, to) of text, or to.
std::size_t find_in(const ByteBlock& text, std::size_t from, std::size_t to, char c) {
  return static_cast<std::size_t>(find_or_end(text.data() + from, text.data() + to, c) - text.data());
}

}  // namespace

StreamLines::StreamLines(FileReader& reader, ByteBlock& block, bool as_cp437)
    : reader_(reader), block_(block), as_cp437_(as_cp437) {}

bool StreamLines::read_more() {
  std::string reason;
  switch (reader_.read_more(block_, reason)) {
    case FileReader::Read::kMore:
      return true;
    case FileReader::Read::kEnd:
      at_end_ = true;
      end_of_text_ = block_.size();
      return false;
    case FileReader::Read::kFailed:
      failure_ = std::move(reason);
      return false;
  }
  return false;
}

std::optional<bool> StreamLines::open_line_is_meaningful() const {
  const std::size_t size = block_.size() - next_;
  const char* line = block_.data() + next_;
  if (size == 0) return std::nullopt;
  if (line[0] != '\r') return line[0] != ';';
  // The first CR is dropped, and one CR after it kept.
  if (size == 1) return std::nullopt;
  return line[1] != ';';
}

DataLine StreamLines::decoded(std::size_t start, std::size_t stop, bool open) {
  const std::string_view raw(block_.data() + start, stop - start);
  // A line with no end yet is not judged: a character may be cut in two at its end.
  const OutsideText kind = open ? OutsideText::kAscii : classify_outside_text(raw);
  if (kind == OutsideText::kCp437 && !as_cp437_) {
    as_cp437_ = true;
    changed_decoding_ = took_utf8_;
  }
  DataLine line;
  line.cut = open || raw.size() > kLongestStreamLine;
  line_.assign(raw.substr(0, kLongestStreamLine));
  line_.resize(drop_carriage_returns(line_.data(), line_.size()));
  if (kind == OutsideText::kUtf8 && !as_cp437_ && !line.cut) {
    took_utf8_ = true;
    line_.resize(outside_text_to_cp437_in_place(line_.data(), line_.size()));
  }
  line.text = line_;
  line.number = ++lines_read_;
  line.holds_nul = line_.find('\0') != std::string::npos;
  // Only a line the loader reads ends the reading; a comment is skipped whole, however long.
  cut_ = line.cut && !line.text.empty() && line.text.front() != ';';
  return line;
}

std::optional<DataLine> StreamLines::next() {
  if (lines_read_ == 0 && next_ == 0) {
    while (block_.size() < kByteOrderMark.size() && !at_end_ && read_more()) {
    }
    if (block_.view().starts_with(kByteOrderMark)) next_ = searched_ = kByteOrderMark.size();
  }
  for (;;) {
    if (cut_ || changed_decoding_ || failure_) return std::nullopt;
    const std::size_t limit = at_end_ ? end_of_text_ : block_.size();
    const std::size_t line_end = find_in(block_, searched_, limit, '\n');
    const std::size_t mark = find_in(block_, searched_, line_end, kEndOfFileMark);
    if (mark < line_end) {
      at_end_ = true;
      end_of_text_ = mark;
    }
    const bool line_ends = mark == line_end && line_end < limit;
    if (line_ends || at_end_) {
      if (!line_ends && next_ >= end_of_text_) return std::nullopt;
      const std::size_t start = next_;
      const std::size_t stop = line_ends ? line_end : end_of_text_;
      next_ = searched_ = line_ends ? line_end + 1 : end_of_text_;
      DataLine line = decoded(start, stop, false);
      if (changed_decoding_) return std::nullopt;
      return line;
    }
    searched_ = limit;
    // A line the loader will read that already holds a NUL, or already runs too long, is refused
    // without waiting for its end.
    if (open_line_is_meaningful().value_or(false)) {
      const std::size_t stop = std::min(limit, next_ + kLongestStreamLine);
      if (find_in(block_, next_, stop, '\0') < stop || limit - next_ > kLongestStreamLine)
        return decoded(next_, stop, true);
    }
    if (!read_more() && failure_) return std::nullopt;
  }
}

}  // namespace velmora
