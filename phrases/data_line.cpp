#include "phrases/data_line.h"

#include <cstring>

namespace velmora {
namespace {

constexpr char kEndOfFileMark = 26;  // Ctrl-Z

const char* find_or_end(const char* from, const char* end, char c) {
  if (from == end) return end;  // an empty text may have no data to search
  const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
  return found == nullptr ? end : static_cast<const char*>(found);
}

}  // namespace

std::string_view before_end_of_file_mark(std::string_view bytes) {
  return bytes.substr(0, bytes.find(kEndOfFileMark));
}

// Text mode drops every CR except one that directly follows a dropped CR, so CR LF and LF both end
// a line and a lone CR inside a line vanishes.
std::size_t drop_carriage_returns(char* line, std::size_t size) {
  const char* const end = line + size;
  const char* read = find_or_end(line, end, '\r');
  char* write = line + (read - line);
  bool previous_dropped = false;
  while (read < end) {
    if (previous_dropped) *write++ = '\r';  // read is at a CR that follows a dropped one
    previous_dropped = !previous_dropped;
    ++read;
    const char* const run_end = find_or_end(read, end, '\r');
    if (run_end > read) {
      std::memmove(write, read, static_cast<std::size_t>(run_end - read));
      write += run_end - read;
      read = run_end;
      previous_dropped = false;
    }
  }
  return static_cast<std::size_t>(write - line);
}

TextLines::TextLines(char* text, std::size_t size)
    : next_(text),
      end_(text + size),
      next_cr_(find_or_end(text, end_, '\r')),
      next_nul_(find_or_end(text, end_, '\0')) {}

std::optional<DataLine> TextLines::next() {
  if (next_ >= end_) return std::nullopt;
  char* const start = next_;
  char* const stop = const_cast<char*>(find_or_end(start, end_, '\n'));
  next_ = stop == end_ ? end_ : stop + 1;
  DataLine line;
  line.number = ++lines_read_;
  std::size_t size = static_cast<std::size_t>(stop - start);
  // Most lines hold no CR, or one just before their LF.
  if (next_cr_ < stop) {
    size = next_cr_ == stop - 1 ? size - 1 : drop_carriage_returns(start, size);
    next_cr_ = find_or_end(next_, end_, '\r');
  }
  if (next_nul_ < stop) {
    line.holds_nul = true;
    next_nul_ = find_or_end(next_, end_, '\0');
  }
  line.text = std::string_view(start, size);
  return line;
}

}  // namespace velmora
