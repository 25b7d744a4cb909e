/*
 * Checks the scan for an alias at the start of a line against a fixed list of users, then the
 * building of such a list from a room. The two are tested apart, so the scan's cases do not depend
 * on the roster.
 */
#include "room/alias_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "room/room_test_support.h"

namespace velmora {
namespace {

TEST(AliasAddress, ScanAtTheStartOfALine) {
  // In order of arrival; Pepe twice, and an alias with digits and one with letters of code page 437.
  const std::vector<PresentAlias> present = {
      {"Pepe", 11}, {"Pepe2", 30}, {"Pepe", 49}, {"\x8eij\x84", 7}, {"", 3}};
  struct Case {
    std::string text;
    std::optional<std::int64_t> node;
    std::size_t length;
    char separator;
  };
  // For "Pepe2> hei" the alias Pepe fits first, but "2" follows it, so the scan goes on to Pepe2
  // at node 30. The second Pepe, node 49, is never the answer, as the one at node 11 comes
  // earlier.
  const Case cases[] = {
      {"Pepe> moi", 11, 5, '>'},
      {"pepe:moi", 11, 5, ':'},
      {"PEPE>", 11, 5, '>'},
      {"Pepe2> hei", 30, 6, '>'},
      {"pepe2:", 30, 6, ':'},
      {"\x84ij\x84> moi", 7, 5, '>'},  // case ignored as trigger words ignore it
      {"Pepe > moi", std::nullopt, 0, 0},
      {"Pepe3> moi", std::nullopt, 0, 0},
      {"Pepemoi: x", std::nullopt, 0, 0},
      {"Pepe", std::nullopt, 0, 0},
      {"moi Pepe> moi", std::nullopt, 0, 0},
      {":moi", std::nullopt, 0, 0},  // an empty alias addresses nobody
      {"", std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    const std::optional<LineAddress> address = scan_alias_address(c.text, present);
    ASSERT_EQ(address.has_value(), c.node.has_value()) << c.text;
    // Both sides are empty here, so the expected length and separator of such a case are not read.
    if (!address) continue;
    EXPECT_EQ(address->node, *c.node) << c.text;
    EXPECT_EQ(address->length, c.length) << c.text;
    EXPECT_EQ(address->separator, c.separator) << c.text;
  }
}

TEST(AliasAddress, PresentAliasesInOrderOfArrival) {
  // The numbers are roster places, each one less than the node expected below: 48 becomes 49.
  const std::vector<PresentAlias> aliases = present_aliases(room_test::room_of({48, 4, 10}));
  ASSERT_EQ(aliases.size(), 3u);
  EXPECT_EQ(aliases[0].alias, "Pepe");
  EXPECT_EQ(aliases[0].node, 49);
  EXPECT_EQ(aliases[1].alias, "Tumppi");
  EXPECT_EQ(aliases[1].node, 5);
  EXPECT_EQ(aliases[2].alias, "Pepe");
  EXPECT_EQ(aliases[2].node, 11);
}

}  // namespace
}  // namespace velmora
