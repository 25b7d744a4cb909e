#include "phrases/data_line.h"

#include <cstring>

namespace velmora {

const char* find_or_end(const char* from, const char* end, char c) {
  if (from == end) return end;  // an empty text may have no data to search
  const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
  return found == nullptr ? end : static_cast<const char*>(found);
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

const DataLine* TextLines::next() {
  if (next_ >= end_) {
    ran_out_ = true;
    return nullptr;
  }
  char* const start = next_;
  char* const stop = start + (find_or_end(start, end_, '\n') - start);
  next_ = stop == end_ ? end_ : stop + 1;
  line_.cut = static_cast<std::size_t>(stop - start) > longest_;
  const std::size_t size = line_.cut ? longest_ : static_cast<std::size_t>(stop - start);
  ++line_.number;
  line_.holds_nul = find_or_end(start, start + size, '\0') != start + size;
  line_.text = std::string_view(start, drop_carriage_returns(start, size));
  return &line_;
}

const DataLine* read_data_line(TextLines& lines, int* first_comment) {
  for (;;) {
    const DataLine* line = lines.next();
    if (!line || (!line->text.empty() && line->text.front() != ';')) return line;
    if (first_comment != nullptr && *first_comment == 0 && !line->text.empty()) *first_comment = line->number;
  }
}

}  // namespace velmora
