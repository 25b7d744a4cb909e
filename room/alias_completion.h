// Tab in the input line: the word before the cursor completed to the alias of a present user.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "room/input_line.h"
#include "room/room.h"

namespace velmora {

// What a run of Tabs has done so far: the word as typed, where it starts, and the node of the user
// whose alias stands in its place now (none: the word as typed).
struct AliasCompletion {
  std::string typed;
  std::size_t start = 0;
  std::optional<std::int64_t> shown;
};

// Tab: the word before the cursor becomes the alias of the first present user, in order of arrival,
// whose alias begins with it (case ignored), followed by ": " at the start of the line and a space
// elsewhere. With `cycle` holding the Tab just before, the next such user, and after the last the
// word as typed. Nothing changes when no alias fits. `cycle` is left holding this Tab's completion.
void complete_alias(InputLine& line, const Room& room, std::optional<AliasCompletion>& cycle);

}  // namespace velmora
