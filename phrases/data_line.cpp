#include "phrases/data_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "text/cp437.h"

namespace velmora {
namespace {

struct LineEnd {
  char* stop;            // the LF, or the end
  const char* first_cr;  // nullptr when the line holds none
  bool holds_nul;
};

// Finds the end of the line at from, noting its CRs and NULs on the way, eight bytes at a time: most
// words hold no control byte at all, and one test finds any of them.
LineEnd find_line_end(char* from, char* end) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7FULL;
  constexpr std::uint64_t kTo32 = 0x6060606060606060ULL;  // bit 7 set in (b & 0x7F) + 0x60 from 32 up
  LineEnd found{end, nullptr, false};
  char* at = from;
  const auto note = [&found](char* byte) {
    if (*byte == '\r' && found.first_cr == nullptr) found.first_cr = byte;
    if (*byte == '\0') found.holds_nul = true;
  };
  if constexpr (std::endian::native == std::endian::little) {
    for (; end - at >= 8; at += 8) {
      std::uint64_t word;
      std::memcpy(&word, at, sizeof word);
      for (std::uint64_t control = ~(((word & kLow) + kTo32) | word) & kHigh; control != 0;
           control &= control - 1) {
        char* const byte = at + std::countr_zero(control) / 8;
        if (*byte == '\n') {
          found.stop = byte;
          return found;
        }
        note(byte);
      }
    }
  }
  for (; at < end; ++at) {
    if (*at == '\n') {
      found.stop = at;
      break;
    }
    note(at);
  }
  return found;
}

// UTF-8 text may be judged up to here: the last character before size is complete when the bytes are
// valid UTF-8. A character begins at a byte below 128 or from 192 up.
std::size_t last_character_boundary(const char* bytes, std::size_t from, std::size_t size) {
  for (std::size_t back = 1; back <= 3 && size - back > from && size >= back; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[size - back]);
    if (byte < 0x80) return size;
    if (byte >= 0xC0) return size - back;
  }
  return size;
}

}  // namespace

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

void TextShapeScan::take(const char* bytes, std::size_t size, bool last) {
  if (ended_) return;
  const char* const mark = find_or_end(bytes + searched_, bytes + size, kEndOfFileMark);
  searched_ = size;
  ended_ = last || mark < bytes + size;
  if (ended_) end_ = static_cast<std::size_t>(mark - bytes);
  // A character may be cut in two at the end of a piece: it is judged with the next.
  const std::size_t judge_to = ended_ ? end_ : last_character_boundary(bytes, judged_, size);
  if (!invalid_ && judge_to > judged_) {
    const OutsideText kind = classify_outside_text({bytes + judged_, judge_to - judged_});
    invalid_ = kind == OutsideText::kCp437;
    utf8_ = !invalid_ && (utf8_ || kind == OutsideText::kUtf8);
    judged_ = judge_to;
  }
}

TextShape TextShapeScan::shape() const {
  if (!judge_) return {end_, TextEncoding::kUnjudged};
  return {end_, utf8_ ? TextEncoding::kUtf8 : TextEncoding::kCp437};
}

TextShape text_shape(const char* bytes, std::size_t size) {
  TextShapeScan scan(true);
  scan.take(bytes, size, true);
  return scan.shape();
}

std::size_t estimated_line_count(const char* text, std::size_t size) {
  constexpr std::size_t kSample = std::size_t{64} << 10;
  const char* const sample_end = text + std::min(size, kSample);
  std::size_t lines = 1;
  for (const char* at = text; (at = find_or_end(at, sample_end, '\n')) < sample_end; ++at) ++lines;
  if (size <= kSample) return lines;
  // A start of short lines says little about the rest: the guess stays within a line per 8 bytes.
  return std::min(lines * (size / kSample + 1), size / 8 + 16);
}

const DataLine* TextLines::next() {
  if (next_ >= end_) return nullptr;
  char* const start = next_;
  const LineEnd found = find_line_end(start, end_);
  next_ = found.stop == end_ ? end_ : found.stop + 1;
  ++line_.number;
  line_.holds_nul = found.holds_nul;
  std::size_t size = static_cast<std::size_t>(found.stop - start);
  // Most lines hold no CR, or one just before their LF.
  if (found.first_cr != nullptr)
    size = found.first_cr == found.stop - 1 ? size - 1 : drop_carriage_returns(start, size);
  line_.text = std::string_view(start, size);
  return &line_;
}

}  // namespace velmora
