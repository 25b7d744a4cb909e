// Standard output and standard input as the program sees them. On a terminal they share the
// console's screen and cursor; otherwise they are the real streams.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "text/charset.h"

namespace velmora {

class Console;

class Streams {
 public:
  virtual ~Streams() = default;
  virtual void write_out(std::string_view text) = 0;
  virtual void flush_out() = 0;
  // Reads one line into answer, without its line end and cut to limit bytes (the rest of the line
  // is dropped, never left for the next read; a stream's line ends after 1 MiB). False at end of
  // input with nothing read; a failing stream throws rather than reading as an end.
  virtual bool read_answer(std::string& answer, std::size_t limit) = 0;
};

// Streams that take nothing in and let nothing out: for a load whose "Ladataan kategoria" lines,
// the chat's start-up talk, are not wanted.
class SilentStreams : public Streams {
 public:
  void write_out(std::string_view) override {}
  void flush_out() override {}
  bool read_answer(std::string&, std::size_t) override { return false; }
};

// Standard output alone, a real stream with its text in `charset`: for a load before the terminal is
// set up, which asks for no answers. A failed write keeps its reason for the end's report.
class OutputStreams : public Streams {
 public:
  OutputStreams(std::ostream& out, const Charset& charset) : out_(out), charset_(charset) {}
  void write_out(std::string_view text) override;
  void flush_out() override;
  bool read_answer(std::string&, std::size_t) override { return false; }

 private:
  std::ostream& out_;
  const Charset& charset_;
};

class StandardStreams : public Streams {
 public:
  // console_out: output is drawn on the console in its start attribute ("\n" ends at column 1 of the
  // next row). console_in: answers are typed on the console with echo, Backspace, Enter, and Ctrl-D on
  // an empty answer for end of input. Otherwise the given streams are used, their text in `charset`;
  // an answer read from the stream ends the console's row as the end of a typed one does.
  StandardStreams(Console& console, bool console_out, bool console_in, std::istream& in, std::ostream& out,
                  const Charset& charset = Charset())
      : console_(console),
        console_out_(console_out),
        console_in_(console_in),
        in_(in),
        charset_(charset),
        real_out_(out, charset_) {}
  StandardStreams(const StandardStreams&) = delete;  // real_out_ refers to this one's charset_
  StandardStreams& operator=(const StandardStreams&) = delete;

  void write_out(std::string_view text) override;
  void flush_out() override;
  bool read_answer(std::string& answer, std::size_t limit) override;

 private:
  void draw(std::string_view bytes);
  bool read_answer_from_console(std::string& answer, std::size_t limit);
  bool read_answer_from_stream(std::string& answer, std::size_t limit);

  Console& console_;
  bool console_out_;
  bool console_in_;
  std::istream& in_;
  Charset charset_;
  OutputStreams real_out_;  // when output is not drawn on the console
};

}  // namespace velmora
