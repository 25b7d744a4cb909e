// The codes the key decoder gives for keys as a UTF-8 terminal sends them, for the tests that type them.
#pragma once

#include <string>
#include <string_view>

#include "terminal/key_decoder.h"

namespace velmora::test {

// The codes read_key gives for the bytes a UTF-8 terminal sends.
inline std::string codes_of(std::string_view terminal_bytes) {
  KeyDecoder decoder;
  decoder.feed(terminal_bytes, 0);
  std::string codes;
  while (decoder.has_key()) codes += static_cast<char>(decoder.take_key());
  return codes;
}

}  // namespace velmora::test
