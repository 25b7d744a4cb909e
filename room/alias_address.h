// The present users' aliases, and an address by alias at the start of a typed line: "Pepe> moi" or
// "pepe:moi" to the node of the present user called Pepe.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "phrases/line_address.h"
#include "room/room.h"

namespace velmora {

struct PresentAlias {
  std::string_view alias;
  std::int64_t node;
};

// The present users' aliases and nodes, in order of arrival.
std::vector<PresentAlias> present_aliases(const Room& room);

// The first of `present` whose alias, case ignored, begins the text directly followed by ">" or
// ":", as the address of its node (its length the alias and the separator); none when no alias does.
std::optional<LineAddress> scan_alias_address(std::string_view text, std::span<const PresentAlias> present);

}  // namespace velmora
