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
  };
  for (const auto& c : cases) EXPECT_EQ(quote_name(c.name, c.charset), c.want) << c.want;
}

}  // namespace
}  // namespace velmora
