#include "phrases/data_line.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/cp437.h"

namespace velmora {
namespace {

constexpr char kEndOfFileMark = 26;  // Ctrl-Z

const char* find_or_end(const char* from, const char* end, char c) {
  if (from == end) return end;  // an empty text may have no data to search
  const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
  return found == nullptr ? end : static_cast<const char*>(found);
}

// The first of each of the bytes in [begin, end), or end, in one pass over pieces small enough to stay
// in the cache: a scan of the whole text per byte would read it from memory once for each.
template <std::size_t N>
std::array<const char*, N> find_each(const char* begin, const char* end, const std::array<char, N>& bytes) {
  constexpr std::size_t kPiece = std::size_t{64} << 10;
  std::array<const char*, N> found;
  found.fill(end);
  for (const char* piece = begin; piece < end;) {
    const char* const piece_end = piece + std::min(kPiece, static_cast<std::size_t>(end - piece));
    bool all_found = true;
    for (std::size_t k = 0; k < N; ++k) {
      if (found[k] == end) found[k] = find_or_end(piece, piece_end, bytes[k]);
      if (found[k] == piece_end && piece_end != end) found[k] = end;
      all_found = all_found && found[k] != end;
    }
    if (all_found) break;
    piece = piece_end;
  }
  return found;
}

}  // namespace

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

TextLines::TextLines(char* text, std::size_t size) : next_(text), end_(text + size) {
  const auto [cr, nul] = find_each<2>(text, end_, {'\r', '\0'});
  next_cr_ = cr;
  next_nul_ = nul;
}

TextLines::TextLines(char* text, std::size_t size, const char* first_cr, const char* first_nul)
    : next_(text),
      end_(text + size),
      next_cr_(std::min<const char*>(first_cr, end_)),
      next_nul_(std::min<const char*>(first_nul, end_)) {}

TextLines text_mode_lines(char* bytes, std::size_t size) {
  const auto [mark, cr, nul] = find_each<3>(bytes, bytes + size, {kEndOfFileMark, '\r', '\0'});
  // Text mode ends the file at Ctrl-Z, so only what stands before it decides whether the file is UTF-8.
  const auto text_size = static_cast<std::size_t>(mark - bytes);
  const std::size_t converted = outside_text_to_cp437_in_place(bytes, text_size);
  // A conversion moves the bytes: where the CRs and NULs stand is looked up again.
  if (converted != text_size) return TextLines(bytes, converted);
  return TextLines(bytes, text_size, cr, nul);
}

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
