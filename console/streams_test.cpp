#include "console/streams.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <streambuf>

#include "console/memory_console_test_support.h"

namespace velmora {
namespace {

constexpr int kCtrlD = 4;

// The order of the members matters: streams keeps references to the console and to both string
// streams, so they must be declared above it to be built first and destroyed last.
struct ConsoleStreams {
  MemoryConsole console{25, 7};
  std::istringstream in;
  std::ostringstream out;
  StandardStreams streams{console, true, true, in, out};
};

TEST(StandardStreams, OutputOnTheConsoleInTheStartAttribute) {
  ConsoleStreams s;
  // 12 differs from the start attribute 7, so the checks can tell that the text took the start
  // attribute while the console's current one is still 12 afterwards.
  s.console.set_text_attr(12);
  s.streams.write_out("Ladataan\nkategoria");
  s.streams.flush_out();
  EXPECT_EQ(s.console.screen().row_text(1).substr(0, 8), "Ladataan");
  EXPECT_EQ(s.console.screen().row_text(2).substr(0, 9), "kategoria");
  EXPECT_EQ(s.console.screen().cell(1, 2).attr, 7);
  EXPECT_EQ(s.console.text_attr(), 12);
  EXPECT_EQ(s.console.cursor_column(), 10);
  EXPECT_TRUE(s.out.str().empty());
}

struct AnswerCase {
  const char* name;
  // Codes in the order they are read. An extended key takes two entries, 0 and then its scan code,
  // so {0, 0x48, 'z'} is two key presses.
  std::vector<int> keys;
  std::size_t limit;
  bool want_read;
  std::string want_answer, want_row;
};

TEST(StandardStreams, AnswersTypedOnTheConsole) {
  const AnswerCase cases[] = {
      {"typed and Enter", {'T', 'K', 13}, 9, true, "TK", "> TK"},
      {"Backspace edits", {'a', 'b', 8, 'c', 13}, 9, true, "ac", "> ac"},
      {"Backspace on nothing", {8, 8, 'x', 13}, 9, true, "x", "> x"},
      {"Enter alone", {13}, 9, true, "", "> "},
      {"Ctrl-D on an empty answer ends input", {kCtrlD}, 9, false, "", "> "},
      {"Ctrl-D after text is ignored", {'a', kCtrlD, 13}, 9, true, "a", "> a"},
      {"beyond the limit is dropped", {'a', 'b', 'c', 'd', 'e', 13}, 3, true, "abc", "> abc"},
      {"extended keys do nothing", {0, 0x48, 'z', 0, 0x50, 13}, 9, true, "z", "> z"},
      {"code page 437 characters", {0x84, 13}, 9, true, "\x84", "> \x84"},
      {"control codes are not taken", {1, 27, 9, 'q', 13}, 9, true, "q", "> q"},
  };
  for (const AnswerCase& c : cases) {
    ConsoleStreams s;
    s.console.write_text("> ");
    for (int key : c.keys) s.console.add_key(0, key);
    // Old text shows that read_answer empties the string itself, also when it returns false.
    std::string answer = "stale";
    EXPECT_EQ(s.streams.read_answer(answer, c.limit), c.want_read) << c.name;
    EXPECT_EQ(answer, c.want_answer) << c.name;
    const std::string row = s.console.screen().row_text(1);
    // The screen pads a row with blanks and the prompt "> " ends in one too, so both sides lose
    // their trailing blanks first: an empty answer compares as ">" with ">".
    EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1),
              c.want_row.substr(0, c.want_row.find_last_not_of(' ') + 1))
        << c.name;
    EXPECT_EQ(s.console.cursor_row(), 2) << c.name;
    EXPECT_EQ(s.console.cursor_column(), 1) << c.name;
    EXPECT_EQ(s.console.keys_left(), 0u) << c.name;
  }
}

TEST(StandardStreams, BackspaceAtColumnOneErasesOnTheRowAbove) {
  ConsoleStreams s;
  // From column 80 the a fills the last cell of row 1 and the b lands in column 1 of row 2. The
  // first Backspace clears the b; the second has no column to its left and must go back up to the
  // a.
  s.console.move_cursor(80, 1);
  for (int key : std::vector<int>{'a', 'b', 8, 8, 13}) s.console.add_key(0, key);
  std::string answer;
  ASSERT_TRUE(s.streams.read_answer(answer, 9));
  EXPECT_EQ(answer, "");
  EXPECT_EQ(s.console.screen().cell(80, 1).ch, ' ');
  EXPECT_EQ(s.console.screen().cell(1, 2).ch, ' ');
}

TEST(StandardStreams, RealStreams) {
  MemoryConsole console;
  std::istringstream in("first line\r\nabcdefgh\nK\xc3\xa4ytt\xc3\xa4j\xc3\xa4\nlast");
  std::ostringstream out;
  StandardStreams streams(console, false, false, in, out);
  std::string answer;
  ASSERT_TRUE(streams.read_answer(answer, 39));
  EXPECT_EQ(answer, "first line");
  ASSERT_TRUE(streams.read_answer(answer, 4));
  EXPECT_EQ(answer, "abcd");  // the rest of that line is dropped, not read next
  ASSERT_TRUE(streams.read_answer(answer, 39));
  EXPECT_EQ(answer, "K\x84ytt\x84j\x84");
  ASSERT_TRUE(streams.read_answer(answer, 39));
  EXPECT_EQ(answer, "last");
  EXPECT_FALSE(streams.read_answer(answer, 39));
  EXPECT_EQ(answer, "");
  streams.write_out("Ladataan kategoria x...\n");
  EXPECT_EQ(out.str(), "Ladataan kategoria x...\n");
  EXPECT_EQ(console.screen().row_text(1), std::string(80, ' '));
}

TEST(StandardStreams, AnAnswerFromAStreamEndsThePromptsRow) {
  for (const bool console_out : {true, false}) {
    MemoryConsole console;
    std::istringstream in("Testi\n");
    std::ostringstream out;
    StandardStreams streams(console, console_out, false, in, out);
    std::string answer;
    console.write_text("Anna nimesi: ");
    ASSERT_TRUE(streams.read_answer(answer, 39));
    EXPECT_EQ(console.cursor_row(), 2) << console_out;
    EXPECT_EQ(console.cursor_column(), 1) << console_out;
    console.write_text("Anna aliaksesi: ");
    EXPECT_FALSE(streams.read_answer(answer, 9));  // the end of input ends the row as well
    EXPECT_EQ(console.cursor_row(), 3) << console_out;
    EXPECT_EQ(console.cursor_column(), 1) << console_out;
    // The answer itself is not drawn: it was never typed on the terminal.
    EXPECT_EQ(console.screen().row_text(1), "Anna nimesi: " + std::string(67, ' ')) << console_out;
    EXPECT_EQ(out.str(), "") << console_out;
  }
}

// An endless stream of one byte, like /dev/zero, that counts what it hands out.
class EndlessBytes : public std::streambuf {
 public:
  explicit EndlessBytes(char byte) { block_.assign(4096, byte); }
  // Blocks are counted whole when they are offered, so what is still unread in the current one is
  // taken off. After 10 bytes read that is 4096 - 4086 = 10.
  std::size_t handed_out() const { return handed_out_ - static_cast<std::size_t>(egptr() - gptr()); }

 protected:
  // Called when the current block is used up. It offers the same block again and never reports an
  // end, so a reader must stop by its own limit.
  int_type underflow() override {
    setg(block_.data(), block_.data(), block_.data() + block_.size());
    handed_out_ += block_.size();
    return traits_type::to_int_type(block_[0]);
  }

 private:
  std::string block_;
  std::size_t handed_out_ = 0;
};

TEST(StandardStreams, AnAnswerWithoutLineEndEndsAfterOneMebibyte) {
  MemoryConsole console;
  EndlessBytes zeros('\0');
  std::istream in(&zeros);
  std::ostringstream out;
  StandardStreams streams(console, false, false, in, out);
  std::string answer;
  for (std::size_t reads = 1; reads <= 3; ++reads) {
    ASSERT_TRUE(streams.read_answer(answer, 39));
    EXPECT_EQ(answer, std::string(39, '\0'));
    // 1 << 20 is 1,048,576 bytes, or 256 blocks of 4096. After the second read the count must be
    // exactly 2 << 20: a read neither runs past its mebibyte nor takes a byte from the next
    // answer.
    EXPECT_EQ(zeros.handed_out(), reads << 20);
  }
}

TEST(StandardStreams, LongLinesAreCutWithoutLosingTheRest) {
  MemoryConsole console;
  const std::string long_ascii(3u << 20, 'x');
  std::string long_utf8;
  for (int i = 0; i < 100; ++i) long_utf8 += "\xc3\xa4";  // ä
  std::istringstream in(long_ascii + "\n" + long_utf8 + "\r\n" + "next\n");
  std::ostringstream out;
  StandardStreams streams(console, false, false, in, out);
  std::string answer;
  ASSERT_TRUE(streams.read_answer(answer, 8));
  EXPECT_EQ(answer, "xxxxxxxx");
  for (int part = 2; part <= 3; ++part) {  // the rest of that line, a mebibyte at a time
    ASSERT_TRUE(streams.read_answer(answer, 8));
    EXPECT_EQ(answer, "xxxxxxxx");
  }
  ASSERT_TRUE(streams.read_answer(answer, 8));
  EXPECT_EQ(answer, "");  // its line end
  // The limit counts bytes of the converted answer: nine letters ä are 18 bytes of UTF-8 but 9 of
  // code page 437. Odd limits would show up a cut that falls inside a letter.
  for (std::size_t limit : {1u, 2u, 3u, 9u}) {
    std::istringstream utf8_in(long_utf8 + "\n");
    StandardStreams utf8_streams(console, false, false, utf8_in, out);
    ASSERT_TRUE(utf8_streams.read_answer(answer, limit));
    EXPECT_EQ(answer, std::string(limit, '\x84')) << limit;
  }
  ASSERT_TRUE(streams.read_answer(answer, 8));
  EXPECT_EQ(answer, std::string(8, '\x84'));
  ASSERT_TRUE(streams.read_answer(answer, 8));
  EXPECT_EQ(answer, "next");
}

// A cut that leaves part of a longer character drops that part, whatever its length.
TEST(StandardStreams, ACutCharacterOfAnyLengthIsDropped) {
  // Characters of two, three and four bytes. The first two have a place in code page 437, 0x84 and
  // 0x01; the last has none and becomes a question mark.
  const struct {
    std::string character;
    char want;
  } cases[] = {{"\xc3\xa4", '\x84'}, {"\xe2\x98\xba", '\x01'}, {"\xf0\x9f\x98\x80", '?'}};
  MemoryConsole console;
  for (const auto& c : cases) {
    for (std::size_t limit : {1u, 2u, 3u}) {
      std::string line;
      for (int i = 0; i < 20; ++i) line += c.character;
      std::istringstream in(line + "\n");
      std::ostringstream out;
      StandardStreams streams(console, false, false, in, out);
      std::string answer;
      ASSERT_TRUE(streams.read_answer(answer, limit));
      EXPECT_EQ(answer, std::string(limit, c.want)) << c.character.size() << " bytes, limit " << limit;
    }
  }
}

// A stream whose reading fails as an allocation under a memory limit does.
class FailingBytes : public std::streambuf {
 protected:
  // The read functions of std::istream catch what a buffer throws and just set badbit, unless the
  // stream is told to pass exceptions on. A reader that looked only for a failed read could take
  // this for the end of input.
  int_type underflow() override { throw std::bad_alloc(); }
};

TEST(StandardStreams, AFailedReadIsNotTakenAsEndOfInput) {
  MemoryConsole console;
  FailingBytes failing;
  std::istream in(&failing);
  std::ostringstream out;
  StandardStreams streams(console, false, false, in, out);
  std::string answer;
  EXPECT_THROW(streams.read_answer(answer, 9), std::bad_alloc);
}

// Files and pipes get the text in the locale's character set, and answers from them are read in it.
TEST(StandardStreams, RealStreamsInTheCharset) {
  const struct {
    const char* codeset;
    std::string typed, want_answer, want_out;
  } cases[] = {
      {"UTF-8", "J\xC3\xA4\xC3\xA4\n", "J\x84\x84", "Ladataan kategoria S\xC3\xA4\xC3\xA4 \xE2\x95\x94...\n"},
      {"ISO-8859-1", "J\xE4\xE4\n", "J\x84\x84", "Ladataan kategoria S\xE4\xE4 +...\n"},
  };
  for (const auto& c : cases) {
    MemoryConsole console;
    std::istringstream in(c.typed);
    std::ostringstream out;
    StandardStreams streams(console, false, false, in, out, Charset(c.codeset));
    std::string answer;
    ASSERT_TRUE(streams.read_answer(answer, 39)) << c.codeset;
    EXPECT_EQ(answer, c.want_answer) << c.codeset;
    // The program's text is code page 437: 0x84 is ä and 0xC9 a double-line corner. UTF-8 can
    // write both, while ISO-8859-1 has no such corner and gets a plus sign.
    streams.write_out("Ladataan kategoria S\x84\x84 \xC9...\n");
    EXPECT_EQ(out.str(), c.want_out) << c.codeset;
  }
}

}  // namespace
}  // namespace velmora
