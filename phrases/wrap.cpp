#include "phrases/wrap.h"

namespace velmora {

void wrap_rows(std::string& text, std::size_t width, std::size_t indent) {
  if (width == 0) width = 1;
  const std::size_t break_size = 2 + indent;  // CR LF and the indent
  std::size_t start = 0;                      // start of the row being fitted
  while (text.size() - start > width) {
    std::size_t b = text.rfind(' ', start + width - 1);
    // No space, or only one at the row's start (which would make no progress): cut after `width`.
    if (b == std::string::npos || b <= start) b = start + width;
    text.insert(b, break_size, ' ');
    text[b] = '\r';
    text[b + 1] = '\n';
    start = b + break_size;
  }
}

void wrap_message(std::string& text, int columns) {
  wrap_rows(text, message_width(columns), kContinuationIndent);
}

void append_wrapped(std::string& line, std::string message, int columns) {
  wrap_message(message, columns);
  line += message;
}

}  // namespace velmora
