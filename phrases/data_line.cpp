#include "phrases/data_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "text/cp437.h"

namespace velmora {
namespace {

#ifdef __SSE2__
// The bytes of a compare's result as bits, from bit at.
std::uint64_t bits_of(__m128i equal, std::size_t at) {
  return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(equal))) << at;
}
#endif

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

LineMasks line_masks(const char* block, std::size_t size) {
  LineMasks masks;
#ifdef __SSE2__
  if (size >= kMaskedBlock) {
    const __m128i line_feed = _mm_set1_epi8('\n');
    const __m128i carriage_return = _mm_set1_epi8('\r');
    const __m128i nul = _mm_setzero_si128();
    __m128i specials[4];
    for (std::size_t k = 0; k < 4; ++k) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * k));
      masks.line_feeds |= bits_of(_mm_cmpeq_epi8(bytes, line_feed), 16 * k);
      specials[k] = _mm_or_si128(_mm_cmpeq_epi8(bytes, carriage_return), _mm_cmpeq_epi8(bytes, nul));
    }
    // Most blocks hold no CR and no NUL: one test says so for all of them.
    const __m128i any =
        _mm_or_si128(_mm_or_si128(specials[0], specials[1]), _mm_or_si128(specials[2], specials[3]));
    if (_mm_movemask_epi8(any) != 0)
      for (std::size_t k = 0; k < 4; ++k) masks.returns_and_nuls |= bits_of(specials[k], 16 * k);
    return masks;
  }
#endif
  for (std::size_t at = 0; at < std::min(size, kMaskedBlock); ++at) {
    const std::uint64_t bit = std::uint64_t{1} << at;
    if (block[at] == '\n') masks.line_feeds |= bit;
    if (block[at] == '\r' || block[at] == '\0') masks.returns_and_nuls |= bit;
  }
  return masks;
}

const DataLine* TextLines::next() {
  if (next_ >= end_) return nullptr;
  char* const start = next_;
  while (start - block_ >= static_cast<std::ptrdiff_t>(kMaskedBlock)) scan_next_block();
  const char* first_cr = nullptr;
  bool holds_nul = false;
  // Only the bytes from start count in its block.
  std::uint64_t from_start = ~std::uint64_t{0} << (start - block_);
  char* stop = end_;
  for (;;) {
    const std::uint64_t line_feeds = masks_.line_feeds & from_start;
    // The CRs and NULs before the line's LF, which most lines have none of, or one CR just before it.
    std::uint64_t specials = masks_.returns_and_nuls & from_start;
    if (line_feeds != 0) specials &= line_feeds ^ (line_feeds - 1);
    for (; specials != 0; specials &= specials - 1) {
      const char* const byte = block_ + std::countr_zero(specials);
      if (*byte == '\r' && first_cr == nullptr) first_cr = byte;
      holds_nul = holds_nul || *byte == '\0';
    }
    if (line_feeds != 0) {
      stop = block_ + std::countr_zero(line_feeds);
      break;
    }
    if (!scan_next_block()) break;
    from_start = ~std::uint64_t{0};
  }
  next_ = stop == end_ ? end_ : stop + 1;
  ++line_.number;
  line_.holds_nul = holds_nul;
  std::size_t size = static_cast<std::size_t>(stop - start);
  if (first_cr != nullptr) size = first_cr == stop - 1 ? size - 1 : drop_carriage_returns(start, size);
  line_.text = std::string_view(start, size);
  return &line_;
}

bool TextLines::scan_next_block() {
  if (end_ - block_ <= static_cast<std::ptrdiff_t>(kMaskedBlock)) return false;
  block_ += kMaskedBlock;
  masks_ = line_masks(block_, static_cast<std::size_t>(end_ - block_));
  return true;
}

}  // namespace velmora
