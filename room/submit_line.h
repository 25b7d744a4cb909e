// The handling of an entered line.
#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "room/address.h"

namespace velmora {

// What became of an entered line.
struct Submitted {
  bool quit = false;            // a quit word
  std::optional<Address> sent;  // the line was echoed, sent there; none when nothing was echoed
};

// Quit words, the alias command, the address prefix; echoes an addressed or plain line. A line echoed
// is left in text as echoed, its address removed; a line without an address goes to `current`, and
// an address alone becomes it.
Submitted submit_line(Console& console, std::string& text, std::string& alias, Address& current);

}  // namespace velmora
