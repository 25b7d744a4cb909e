#include "console/streams.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <streambuf>

#include "console/console.h"
#include "console/standard_output.h"
#include "text/cp437.h"

namespace velmora {
namespace {

constexpr int kKeyEndOfInput = 4;  // Ctrl-D
// A stream that sends this much without a line end has ended its answer there.
constexpr std::size_t kLongestAnswerLine = std::size_t{1} << 20;
// A UTF-8 character is at most this many bytes; answers are kept that far past their limit so the
// conversion to code page 437 still sees whole characters.
constexpr std::size_t kUtf8Longest = 4;

// Drops a UTF-8 character that the cut of a long line left incomplete at the end.
void drop_cut_character(std::string& line) {
  for (std::size_t back = 1; back <= std::min(kUtf8Longest, line.size()); ++back) {
    const auto byte = static_cast<unsigned char>(line[line.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    if (static_cast<std::size_t>(utf8_length(byte)) > back) line.resize(line.size() - back);
    return;
  }
}

}  // namespace

void OutputStreams::write_out(std::string_view text) {
  out_ << charset_.from_cp437(text);
  keep_write_reason(out_);
}

void OutputStreams::flush_out() {
  out_.flush();
  keep_write_reason(out_);
}

void StandardStreams::draw(std::string_view bytes) {
  const int attr = console_.text_attr();
  console_.set_text_attr(console_.start_attr());
  console_.write_bytes(bytes);
  console_.set_text_attr(attr);
}

void StandardStreams::write_out(std::string_view text) {
  if (!console_out_) {
    real_out_.write_out(text);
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
  real_out_.flush_out();
}

bool StandardStreams::read_answer(std::string& answer, std::size_t limit) {
  answer.clear();
  if (console_in_) return read_answer_from_console(answer, limit);
  const bool answered = read_answer_from_stream(answer, limit);
  draw("\r\n");  // the prompt's row ends, as a terminal's echo of Enter would end it
  return answered;
}

bool StandardStreams::read_answer_from_stream(std::string& answer, std::size_t limit) {
  // Byte by byte from the stream's buffer, so a line never waits for more than its own bytes, and
  // only what the field can keep is held: memory stays the same however long the line. The
  // buffer's errors (a failed allocation among them) reach the caller instead of reading as an end.
  std::streambuf& source = *in_.rdbuf();
  const std::size_t keep =
      std::min(limit, kLongestAnswerLine) * kUtf8Longest + 1;  // the 1 for a CR before the line end
  std::string line;
  std::size_t taken = 0;
  bool cut = false;
  for (;;) {
    const int c = source.sbumpc();
    if (c == std::char_traits<char>::eof()) {
      if (taken == 0) {
        in_.setstate(std::ios_base::eofbit);
        return false;
      }
      break;
    }
    if (c == '\n') break;
    ++taken;
    if (line.size() < keep) {
      line += static_cast<char>(c);
    } else {
      cut = true;
    }
    if (taken == kLongestAnswerLine) break;
  }
  if (cut) {
    if (charset_.is_utf8()) drop_cut_character(line);
  } else if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  answer = charset_.to_cp437(line);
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
