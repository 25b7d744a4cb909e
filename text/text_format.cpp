#include "text/text_format.h"

#include <charconv>
#include <cstring>

namespace velmora {

void TextArg::append_to(std::string& out) const {
  if (!is_number_) {
    out += text_;
    return;
  }
  char digits[16];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, number_).ptr);
}

std::string format_text(TextFormat format, std::initializer_list<TextArg> args) {
  std::string out;
  append_format(out, format, args);
  if (out.size() > kMaxFormattedBytes) out.resize(kMaxFormattedBytes);
  return out;
}

void append_format(std::string& out, TextFormat format, std::initializer_list<TextArg> args) {
  auto next = args.begin();
  // The format's text between its "%" signs a piece at a time; a "%" always has its letter after it.
  for (const char* p = format.text();;) {
    const char* percent = std::strchr(p, '%');
    if (percent == nullptr) {
      out += p;
      return;
    }
    out.append(p, percent);
    if (percent[1] == '%') {
      out += '%';
    } else if (next != args.end()) {
      next->append_to(out);
      ++next;
    }
    p = percent + 2;
  }
}

}  // namespace velmora
