#include "phrases/wrap.h"

namespace velmora {

void wrap_message(std::string& text) {
  static const std::string kBreak = "\r\n" + std::string(kContinuationIndent, ' ');
  std::size_t start = 0;  // start of the row being fitted
  while (text.size() - start > kMessageWidth) {
    std::size_t b = text.rfind(' ', start + kMessageWidth - 1);
    // No space, or only one at the row's start (which would make no progress): cut after 62.
    if (b == std::string::npos || b <= start) b = start + kMessageWidth;
    text.insert(b, kBreak);
    start = b + kBreak.size();
  }
}

}  // namespace velmora
