/*
 * Feeds typed lines to submit_line one at a time and compares what it hands back and what it
 * leaves on a memory console. The first test runs in an empty room, so only node numbers can
 * address anybody; the second has three users present and shows aliases winning over numbers. Each
 * case starts with a fresh chat and the cursor at the start of row 5, where the echo must begin.
 * Tags serve as the readable form of the current address when it is compared.
 */
#include "room/submit_line.h"

#include <gtest/gtest.h>

#include "room/room_test_support.h"

namespace velmora {
namespace {

using room_test::trimmed;

// Both tags are five columns wide, written out by hand so that the layout of address_tag is
// checked too.
constexpr const char* kPublic = "   : ";
constexpr const char* kNode3 = "  3> ";
// kGo stands for whatever does not quit, the alias command and a lone address included.
enum Result { kGo, kQuit };

// The local user's head with the alias Nick.
std::string nick(std::string_view tag) {
  // Node 101 is kLocalUser + 1, and four spaces pad Nick to the alias field's eight columns.
  return "(101)Nick    " + std::string(tag);
}

struct SubmitCase {
  std::string text;
  std::string alias, tag;  // before: kPublic or kNode3
  Result result;
  std::string want_alias, want_tag;
  std::vector<std::string> want_rows;  // echoed from the input row down, trimmed; none: nothing written
};

TEST(SubmitLine, EnteredLines) {
  // Joined by a space they make 70 characters behind an 18-column head, too long for one row; the
  // break falls at the space and the second row is indented by 18.
  const std::string a40(40, 'a'), b29(29, 'b');
  // The tag changes only where an address stands alone, as in "3>" or "a1:"; with text after it,
  // as in "5>hei", the old address stays. Digits before the separator are gathered across other
  // characters, so "#1x2>" is node 12. A zero or missing number makes ":" the public address, but
  // with ">" it makes no address and the text is kept whole.
  const SubmitCase cases[] = {
      // Quit words, whole and in any letter case.
      {"QUIT", "Nick", kPublic, kQuit, "Nick", kPublic, {}},
      {"lopeta", "Nick", kPublic, kQuit, "Nick", kPublic, {}},
      {"Q", "Nick", kPublic, kQuit, "Nick", kPublic, {}},
      {"eXiT", "Nick", kPublic, kQuit, "Nick", kPublic, {}},
      {"quit now", "Nick", kPublic, kGo, "Nick", kPublic, {nick(kPublic) + "quit now"}},
      {"quit ", "Nick", kPublic, kGo, "Nick", kPublic, {nick(kPublic) + "quit"}},
      {"q ", "Nick", kPublic, kGo, "Nick", kPublic, {nick(kPublic) + "q"}},
      // The alias command.
      {"@Nimi pitk\x84", "Nick", kPublic, kGo, "Nimi", kPublic, {}},
      {"=abcdefghijk", "Nick", kNode3, kGo, "abcdefgh", kNode3, {}},
      {"@", "Nick", kPublic, kGo, "", kPublic, {}},
      {"@ Nimi", "Nick", kPublic, kGo, "", kPublic, {}},
      {"=5>moi", "Nick", kPublic, kGo, "5>moi", kPublic, {}},
      // Addresses.
      {"moi", "Nick", kPublic, kGo, "Nick", kPublic, {nick(kPublic) + "moi"}},
      {"3>", "Nick", kPublic, kGo, "Nick", kNode3, {}},
      {"moi", "Nick", kNode3, kGo, "Nick", kNode3, {nick(kNode3) + "moi"}},
      {"5>hei", "Nick", kPublic, kGo, "Nick", kPublic, {nick("  5> ") + "hei"}},
      {":moi", "Nick", kNode3, kGo, "Nick", kNode3, {nick(kPublic) + "moi"}},
      {"12: x", "Nick", kPublic, kGo, "Nick", kPublic, {nick(" 12: ") + " x"}},
      {"#1x2>moi", "Nick", kPublic, kGo, "Nick", kPublic, {nick(" 12> ") + "moi"}},
      {"klo 12:30", "Nick", kPublic, kGo, "Nick", kPublic, {nick(" 12: ") + "30"}},
      {"0>hei", "Nick", kNode3, kGo, "Nick", kNode3, {nick(kNode3) + "0>hei"}},
      {"0:hei", "Nick", kNode3, kGo, "Nick", kNode3, {nick(kPublic) + "hei"}},
      {">hei", "Nick", kNode3, kGo, "Nick", kNode3, {nick(kNode3) + ">hei"}},
      {">", "Nick", kPublic, kGo, "Nick", kPublic, {nick(kPublic) + ">"}},
      {":", "Nick", kNode3, kGo, "Nick", kPublic, {}},
      {"a1:", "Nick", kPublic, kGo, "Nick", "  1: ", {}},
      {"5>   ", "Nick", kPublic, kGo, "Nick", "  5> ", {}},
      {"123>moi", "Nick", kPublic, kGo, "Nick", kPublic, {nick("123> ") + "moi"}},
      {"00000005>x", "Nick", kPublic, kGo, "Nick", kPublic, {nick("  5> ") + "x"}},
      {"aaaaaaaa1>x", "Nick", kPublic, kGo, "Nick", kPublic, {nick("  1> ") + "x"}},
      // The separator only counts among the first ten characters.
      {"aaaaaaaaa1>x", "Nick", kPublic, kGo, "Nick", kPublic, {nick(kPublic) + "aaaaaaaaa1>x"}},
      // Digits without a separator make no address: the text stays whole.
      {"5 kertaa", "Nick", kNode3, kGo, "Nick", kNode3, {nick(kNode3) + "5 kertaa"}},
      {"12345", "Nick", kPublic, kGo, "Nick", kPublic, {nick(kPublic) + "12345"}},
      {"1234567890123456789", "Nick", kPublic, kGo, "Nick", kPublic, {nick(kPublic) + "1234567890123456789"}},
      {"0", "Nick", kPublic, kGo, "Nick", kPublic, {nick(kPublic) + "0"}},
      // A node number of up to 7 digits fits the tag; more make no address.
      {"1234567>x", "Nick", kPublic, kGo, "Nick", kPublic, {nick("1234567> ") + "x"}},
      {"1234567:", "Nick", kPublic, kGo, "Nick", "1234567: ", {}},
      {"12345678>x", "Nick", kPublic, kGo, "Nick", kPublic, {nick(kPublic) + "12345678>x"}},
      {"123456789>", "Nick", kPublic, kGo, "Nick", kPublic, {nick(kPublic) + "123456789>"}},
      // Spaces: trailing ones go, leading ones stay; nothing left writes nothing.
      {"  moi  ", "Nick", kPublic, kGo, "Nick", kPublic, {nick(kPublic) + "  moi"}},
      {"", "Nick", kNode3, kGo, "Nick", kNode3, {}},
      {"   ", "Nick", kNode3, kGo, "Nick", kNode3, {}},
      // Aliases of other lengths, and a long line echoed whole, wrapped.
      {"moi", "Anuliinit", kPublic, kGo, "Anuliinit", kPublic, {"(101)Anuliinit   : moi"}},
      {"moi", "", kPublic, kGo, "", kPublic, {"(101)           : moi"}},
      {a40 + " " + b29,
       "Nick",
       kPublic,
       kGo,
       "Nick",
       kPublic,
       {nick(kPublic) + a40, std::string(18, ' ') + b29}},
  };
  for (const SubmitCase& c : cases) {
    room_test::TestChat t({});
    const std::string input_row = "(101)Nick       : " + c.text;
    t.console.move_cursor(1, 5);
    // The typed line is drawn first, so a case that echoes nothing can show that the row was left
    // as it was.
    t.console.write_text("%s", input_row);
    t.console.move_cursor(1, 5);
    std::string text = c.text, alias = c.alias;
    // The tag picks the address: a default one is public, {3, true} is node 3 with '>'.
    Address current = c.tag == kNode3 ? Address{3, true} : Address{};

    const Submitted submitted = submit_line(t.console, t.chat.room, text, alias, current);
    EXPECT_EQ(submitted.quit, c.result == kQuit) << c.text;
    EXPECT_EQ(alias, c.want_alias) << c.text;
    EXPECT_EQ(address_tag(current), c.want_tag) << c.text;
    // The address handed back is the one the echo shows.
    ASSERT_EQ(submitted.sent.has_value(), !c.want_rows.empty()) << c.text;
    if (submitted.sent) {
      std::string head = "(101)" + alias;
      // 13 columns are "(101)" and the alias field; a longer alias such as "Anuliinit" is not cut
      // and pushes the tag along.
      head.resize(std::max<std::size_t>(head.size(), 13), ' ');
      EXPECT_TRUE(c.want_rows.front().starts_with(head + address_tag(*submitted.sent))) << c.text;
    }
    const Screen& screen = t.console.screen();
    if (c.want_rows.empty()) {
      EXPECT_EQ(trimmed(screen.row_text(5)), trimmed(input_row)) << c.text;
      EXPECT_EQ(screen.cursor_row(), 5) << c.text;
      continue;
    }
    const int rows = static_cast<int>(c.want_rows.size());
    for (int r = 0; r < rows; ++r)
      EXPECT_EQ(trimmed(screen.row_text(5 + r)), c.want_rows[static_cast<std::size_t>(r)]) << c.text;
    // Nothing may spill onto the row under the echo.
    EXPECT_EQ(trimmed(screen.row_text(5 + rows)), "") << c.text;
    // 11 is light cyan, the attribute set before the echo.
    EXPECT_EQ(screen.cell(1, 5).attr, 11) << c.text;
    EXPECT_EQ(screen.cursor_column(), 1) << c.text;
    EXPECT_EQ(screen.cursor_row(), 5 + rows) << c.text;
  }
}

// Present in this order: Pepe (node 49), Tumppi (5), Pepe (11); Ellu (4) is not.
TEST(SubmitLine, AddressByAliasComesBeforeTheNodeNumber) {
  struct Case {
    std::string text;
    std::optional<Address> sent;
    std::string echoed;  // after the head and tag
    std::string want_tag;
  };
  // "Tumppi2>" matches no alias, so its digit makes it node 2. Ellu is absent: "Ellu>" has no
  // number and stays text, while "Ellu:" falls back to the public address and is removed. Two
  // present users share the alias Pepe, and the earlier arrival, node 49, gets the line. In
  // "Tumppi: 12: x" one address is taken and the rest is text.
  const Case cases[] = {
      {"Tumppi> moi", Address{5, true}, " moi", kPublic},
      {"tumppi:moi", Address{5, false}, "moi", kPublic},
      {"TUMPPI>", std::nullopt, "", "  5> "},
      {"Tumppi: 12: x", Address{5, false}, " 12: x", kPublic},
      {"Pepe> hei", Address{49, true}, " hei", kPublic},
      {"Tumppi2> hei", Address{2, true}, " hei", kPublic},
      {"Ellu> moi", Address{0, false}, "Ellu> moi", kPublic},
      {"Ellu: moi", Address{0, false}, " moi", kPublic},
      {"Tumppi moi", Address{0, false}, "Tumppi moi", kPublic},
  };
  for (const Case& c : cases) {
    room_test::TestChat t({}, {48, 4, 10});
    t.console.move_cursor(1, 5);
    std::string text = c.text, alias = "Nick";
    Address current;
    const Submitted submitted = submit_line(t.console, t.chat.room, text, alias, current);
    EXPECT_EQ(submitted.sent, c.sent) << c.text;
    EXPECT_EQ(address_tag(current), c.want_tag) << c.text;
    // Holds because no case here is empty, a quit word or an alias command: what is not sent is a
    // lone address.
    EXPECT_EQ(submitted.address_set, !c.sent) << c.text;
    if (c.sent) {
      EXPECT_EQ(trimmed(t.console.screen().row_text(5)), nick(address_tag(*c.sent)) + c.echoed) << c.text;
    }
  }
}

}  // namespace
}  // namespace velmora
