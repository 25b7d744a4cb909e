// Formatting for console text: a literal format holding only %s and %d, and its arguments.
// Argument text is copied as it stands, so nothing in it can change the formatting.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace velmora {

// A format checked when the program is compiled: only %s, %d and %% may follow a "%".
class TextFormat {
 public:
  consteval TextFormat(const char* text) : text_(text) {  // NOLINT: implicit from a literal on purpose
    for (const char* p = text; *p != '\0'; ++p) {
      if (*p != '%') continue;
      ++p;
      if (*p != 's' && *p != 'd' && *p != '%') throw "only %s and %d are allowed in a console format";
    }
  }
  const char* text() const { return text_; }

 private:
  const char* text_;
};

class TextArg {
 public:
  TextArg(int number) : is_number_(true), number_(number) {}  // NOLINT: implicit by design
  TextArg(std::string_view text) : text_(text) {}             // NOLINT
  TextArg(const char* text) : text_(text) {}                  // NOLINT
  TextArg(const std::string& text) : text_(text) {}           // NOLINT
  void append_to(std::string& out) const;

 private:
  bool is_number_ = false;
  int number_ = 0;
  std::string_view text_;
};

// The longest result: the console takes formatted text in pieces of under 2048 bytes.
inline constexpr std::size_t kMaxFormattedBytes = 2047;

// Fills the arguments into the format in order; a missing argument gives nothing; the result is cut
// to kMaxFormattedBytes.
std::string format_text(TextFormat format, std::initializer_list<TextArg> args);

// The same appended to out, uncut: for text that does not go to the console in one piece.
void append_format(std::string& out, TextFormat format, std::initializer_list<TextArg> args);

}  // namespace velmora
