#include "text/quote.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(QuoteName, ControlCharactersAsEscapes) {
  const struct {
    std::string name, want;
  } cases[] = {
      {"VELMORA.DAT", "VELMORA.DAT"},        // nothing to quote
      {"my file's data", "my file's data"},  // spaces and quotes alone are readable as they are
      {"p\xc3\xa4iv\xc3\xa4.dat", "p\xc3\xa4iv\xc3\xa4.dat"},  // letters beyond ASCII
      {"x\x1b[2J\a", "'x\\033[2J\\a'"},
      {"\a\b\t\n\v\f\r", "'\\a\\b\\t\\n\\v\\f\\r'"},
      {std::string("a\0b", 3), "'a\\000b'"},
      {"\x7f\x1f", "'\\177\\037'"},
      {"it's\n\\", "'it\\'s\\n\\\\'"},  // once quoted, quotes and backslashes are escaped too
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_name(c.name), c.want) << c.want;
}

}  // namespace
}  // namespace velmora
