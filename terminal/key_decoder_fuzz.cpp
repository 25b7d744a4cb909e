// Any bytes, split into reads at any points and with idle moments between them: the decoder never
// crashes, every code is a byte, and an extended key's 0 always has its scan code right behind it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::KeyDecoder decoder;
  std::int64_t now = 0;
  std::size_t i = 0;
  while (i < size) {
    // The first byte of each piece says how long the read is, or (top bit set) how long the
    // terminal then has nothing to read.
    const std::uint8_t control = data[i++];
    if (control & 0x80) {
      now += control & 0x7F;
      decoder.no_input_at(now);
    } else {
      const std::size_t length = std::min<std::size_t>(control % 16 + 1, size - i);
      decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i), length), now);
      i += length;
      now += 1;
    }
    if (decoder.deadline() && *decoder.deadline() < now - velmora::KeyDecoder::kEscapeWaitMs - 128)
      std::abort();
    while (decoder.has_key()) {
      const int code = decoder.take_key();
      if (code < 0 || code > 255) std::abort();
      if (code == 0) {
        if (!decoder.has_key()) std::abort();
        const int scan = decoder.take_key();
        if (scan <= 0 || scan > 255) std::abort();
      }
    }
  }
  return 0;
}
