/*
 * Pairs each present user's alias with a node, and finds which such alias a typed line begins
 * with.
 */
#include "room/alias_address.h"

#include "room/roster.h"
#include "text/cp437_case.h"

namespace velmora {

std::vector<PresentAlias> present_aliases(const Room& room) {
  std::vector<PresentAlias> aliases;
  for (int i = 0; i < room.count; ++i) {
    const int user = room.present[static_cast<std::size_t>(i)];
    // Roster places count from 0 and nodes from 1: place 4 is node 5.
    aliases.push_back({kRoster[static_cast<std::size_t>(user)].alias, user + 1});
  }
  return aliases;
}

std::optional<LineAddress> scan_alias_address(std::string_view text, std::span<const PresentAlias> present) {
  for (const PresentAlias& user : present) {
    const std::size_t length = user.alias.size();
    // The text must be longer than the alias, or text[length] below would have no separator to
    // read.
    if (length == 0 || text.size() <= length || !starts_with_ignoring_cp437_case(text, user.alias)) continue;
    const char separator = text[length];
    if (separator == '>' || separator == ':') return LineAddress{length + 1, user.node, separator};
  }
  return std::nullopt;
}

}  // namespace velmora
