#include "console/streams.h"

#include <istream>
#include <ostream>

#include "console/console.h"
#include "text/cp437.h"

namespace velmora {

inline constexpr int kKeyEndOfInput = 4;  // Ctrl-D

void StandardStreams::draw(std::string_view bytes) {
  const int attr = console_.text_attr();
  console_.set_text_attr(console_.start_attr());
  console_.write_bytes(bytes);
  console_.set_text_attr(attr);
}

void StandardStreams::write_out(std::string_view text) {
  if (!console_out_) {
    out_ << text;
    return;
  }
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  draw(bytes);
}

void StandardStreams::flush_out() {
  if (console_out_) return;  // the console shows its screen at its own present points
  out_.flush();
}

bool StandardStreams::read_answer(std::string& answer, std::size_t limit) {
  answer.clear();
  if (console_in_) return read_answer_from_console(answer, limit);
  std::string line;
  if (!std::getline(in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  answer = outside_text_to_cp437(line);
  if (answer.size() > limit) answer.resize(limit);
  return true;
}

bool StandardStreams::read_answer_from_console(std::string& answer, std::size_t limit) {
  console_.present();
  for (;;) {
    const int key = console_.read_key();
    if (key == kKeyEnter) break;
    if (key == kKeyEndOfInput && answer.empty()) {
      draw("\r\n");  // what follows starts on its own row, as after Enter
      return false;
    }
    if (key == kKeyExtended) {
      console_.read_key();  // arrows and function keys do nothing here
    } else if (key == kKeyBackspace) {
      if (answer.empty()) continue;
      answer.pop_back();
      draw("\b \b");
    } else if (key >= 32 && answer.size() < limit) {
      answer += static_cast<char>(key);
      draw(std::string(1, static_cast<char>(key)));
    }
    console_.present();
  }
  draw("\r\n");
  return true;
}

}  // namespace velmora
