// An entered line that is no command: a quit word, the alias command, or a line with its address
// and echo. entered_line.h runs the commands before it and writes the notices after it.
#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "room/address.h"
#include "room/room.h"

namespace velmora {

// What became of an entered line.
struct Submitted {
  bool quit = false;  // a quit word
  // The line was echoed, sent there; none when nothing was echoed.
  std::optional<Address> sent = std::nullopt;
  bool alias_changed = false;  // the alias command, whether or not the alias is another now
  bool address_set = false;    // an address alone became `current`
};

// Quit words, the alias command, the address prefix (the alias of a user present in `room`, else a
// node number); echoes an addressed or plain line. A line echoed is left in text as echoed, its
// address removed; a line without an address goes to `current`, and an address alone becomes it.
Submitted submit_line(Console& console, const Room& room, std::string& text, std::string& alias,
                      Address& current);

}  // namespace velmora
