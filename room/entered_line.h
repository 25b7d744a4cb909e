// An entered line as the local user's side takes it: commands first, then submit_line, and the local
// notices that follow what it did.
#pragma once

#include <string>

#include "console/console.h"
#include "room/address.h"
#include "room/room.h"
#include "room/submit_line.h"

namespace velmora {

// A command (see commands.h) runs, neither echoed nor answered. Any other line goes to submit_line;
// then a light red row says the alias after the alias command, and says a node holds nobody after a
// line sent to it or an address alone that made it the current one.
Submitted take_entered_line(Console& console, const Room& room, std::string& text, std::string& alias,
                            Address& current);

}  // namespace velmora
