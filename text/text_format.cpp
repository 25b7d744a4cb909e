#include "text/text_format.h"

namespace velmora {

std::string TextArg::render() const {
  return is_number_ ? std::to_string(number_) : std::string(text_);
}

std::string format_text(TextFormat format, std::initializer_list<TextArg> args) {
  std::string out;
  auto next = args.begin();
  for (const char* p = format.text(); *p != '\0'; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    ++p;
    if (*p == '%') {
      out += '%';
    } else if (next != args.end()) {
      out += next->render();
      ++next;
    }
  }
  if (out.size() > kMaxFormattedBytes) out.resize(kMaxFormattedBytes);
  return out;
}

}  // namespace velmora
