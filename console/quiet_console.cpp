/*
 * Strips bells from written output before forwarding it.
 */
#include "console/quiet_console.h"

#include <string>

namespace velmora {

void QuietConsole::put_char(int c) {
  if (static_cast<char>(c) != kBell) ForwardingConsole::put_char(c);
}

void QuietConsole::write_bytes(std::string_view bytes) {
  // Without a bell the bytes go on as they are, and no copy is made.
  if (bytes.find(kBell) == std::string_view::npos) return ForwardingConsole::write_bytes(bytes);
  std::string silent(bytes);
  std::erase(silent, kBell);
  ForwardingConsole::write_bytes(silent);
}

}  // namespace velmora
