#include "text/quote.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(QuoteName, ControlCharactersAsEscapes) {
  const Charset utf8;
  const Charset latin1("ISO-8859-1");
  const struct {
    std::string name;
    const Charset& charset;
    std::string want;
  } cases[] = {
      {"VELMORA.DAT", utf8, "VELMORA.DAT"},        // nothing to quote
      {"my file's data", utf8, "my file's data"},  // spaces and quotes alone are readable as they are
      {"p\xc3\xa4iv\xc3\xa4.dat", utf8, "p\xc3\xa4iv\xc3\xa4.dat"},  // letters beyond ASCII
      {"x\x1b[2J\a", utf8, "'x\\033[2J\\a'"},
      {"\a\b\t\n\v\f\r", utf8, "'\\a\\b\\t\\n\\v\\f\\r'"},
      {std::string("a\0b", 3), utf8, "'a\\000b'"},
      {"\x7f\x1f", utf8, "'\\177\\037'"},
      {"it's\n\\", utf8, "'it\\'s\\n\\\\'"},  // once quoted, quotes and backslashes are escaped too
      {"", utf8, ""},
      // C1 controls: a CSI (U+009B) begins an escape sequence on many terminals.
      {"a\xc2\x9b"
       "31mb",
       utf8, "'a\\302\\23331mb'"},
      {"\xc2\x80\xc2\x9f", utf8, "'\\302\\200\\302\\237'"},
      {"\xc2\xa0\xc3\x84\xc3\x96", utf8, "\xc2\xa0\xc3\x84\xc3\x96"},  // NBSP, Ä, Ö: 0x84 and 0x96 follow C3
      {"a\x9b"
       "31mb",
       latin1, "'a\\23331mb'"},
      {"\x80\x9f", latin1, "'\\200\\237'"},
      {"p\xe4iv\xe4\xa0", latin1, "p\xe4iv\xe4\xa0"},  // ä and NBSP are letters there
      {"\xc3\x84", latin1, "'\xc3\\204'"},             // UTF-8's Ä is Ã and a control in ISO-8859-1
      {"it's\x85", latin1, "'it\\'s\\205'"},
      // A byte 0x80-0x9F that begins no UTF-8 character is a C1 control to a terminal that reads 8-bit
      // ones (0x9B a CSI); other bytes of broken UTF-8 are shown as they are.
      {"/x/\x9b.dat", utf8, "'/x/\\233.dat'"},
      {"\x80\x9f\xa0\xe4", utf8, "'\\200\\237\xa0\xe4'"},
      {"k\xe4\xe4.dat", utf8, "k\xe4\xe4.dat"},
      {"\xc3\x84\x84", utf8, "'\xc3\x84\\204'"},  // a continuation byte alone
      // What is printable depends on the codeset: 0x84 is ä in CP850, a control in ISO-8859-5.
      {"\x84\x94", Charset("CP850"), "\x84\x94"},
      {"\x84\xd0", Charset("ISO-8859-5"), "'\\204\xd0'"},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_name(c.name, c.charset), c.want) << c.want;
}

TEST(QuoteName, DoubleQuotesAWordThatNeedsNoEscapes) {
  const Charset utf8;
  EXPECT_EQ(quote_word("p\xc3\xa4iv\xc3\xa4", utf8), "\"p\xc3\xa4iv\xc3\xa4\"");
  EXPECT_EQ(quote_word("", utf8), "\"\"");
  EXPECT_EQ(quote_word("a\x9b", utf8), "'a\\233'");
}

// A message is UTF-8 that Charset::from_utf8 writes out: a file name goes into it as UTF-8 and comes
// out as its own bytes in the charset, also where code page 437 lacks the character (Ã, ¤).
TEST(QuoteName, FileNameInAMessageComesOutInTheCharset) {
  const Charset utf8;
  const Charset latin1("ISO-8859-1");
  const struct {
    std::string name;
    const Charset& charset;
    std::string in_message, written;
  } cases[] = {
      {"\xe4\xf6.dat", latin1, "\xc3\xa4\xc3\xb6.dat", "\xe4\xf6.dat"},
      {"\xc3\xa4\xa4", latin1, "\xc3\x83\xc2\xa4\xc2\xa4", "\xc3\xa4\xa4"},
      {"\xe4\x9b", latin1, "'\xc3\xa4\\233'", "'\xe4\\233'"},
      {"\xc3\xa4\xe4", utf8, "\xc3\xa4\xe4", "\xc3\xa4\xe4"},
  };
  for (const auto& c : cases) {
    const std::string in_message = quote_name_utf8(c.name, c.charset);
    EXPECT_EQ(in_message, c.in_message) << c.written;
    EXPECT_EQ(c.charset.from_utf8("velmora: " + in_message + ": ei l\xc3\xb6ydy"),
              "velmora: " + c.written + (c.charset.is_utf8() ? ": ei l\xc3\xb6ydy" : ": ei l\xf6ydy"))
        << c.written;
  }
}

}  // namespace
}  // namespace velmora
