#include "phrases/data_line.h"

namespace velmora {
namespace {

constexpr char kEndOfFileMark = 26;  // Ctrl-Z

// Text mode drops every CR except one that directly follows a dropped CR, so CR LF and LF both end
// a line and a lone CR inside a line vanishes.
std::string drop_carriage_returns(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  bool previous_dropped = false;
  for (char c : raw) {
    if (c == '\r' && !previous_dropped) {
      previous_dropped = true;
      continue;
    }
    previous_dropped = false;
    text += c;
  }
  return text;
}

}  // namespace

std::string_view before_end_of_file_mark(std::string_view bytes) {
  return bytes.substr(0, bytes.find(kEndOfFileMark));
}

std::optional<DataLine> read_physical_line(DataText& data) {
  if (data.next >= data.text.size()) return std::nullopt;
  const std::size_t end = data.text.find('\n', data.next);
  const std::size_t stop = end == std::string_view::npos ? data.text.size() : end;
  const std::string_view raw = data.text.substr(data.next, stop - data.next);
  data.next = end == std::string_view::npos ? data.text.size() : end + 1;
  ++data.lines_read;
  DataLine line;
  line.number = data.lines_read;
  line.text = raw.find('\r') == std::string_view::npos ? std::string(raw) : drop_carriage_returns(raw);
  return line;
}

std::optional<DataLine> read_data_line(DataText& data) {
  while (std::optional<DataLine> line = read_physical_line(data))
    if (!line->text.empty() && line->text.front() != ';') return line;
  return std::nullopt;
}

}  // namespace velmora
