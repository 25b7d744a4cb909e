// A console that makes no sound: around the whole run for --quiet, and around the redraw and the
// echo of an input line whose bell rang as it was typed.
#pragma once

#include "console/forwarding_console.h"

namespace velmora {

// No speaker tone, and no bell: bytes 7 are left out of what is written, which leaves the screen as
// it would be, since a bell draws nothing and moves nothing.
class QuietConsole : public ForwardingConsole {
 public:
  using ForwardingConsole::ForwardingConsole;

  void put_char(int c) override;
  void speaker_tone(int) override {}
  void write_bytes(std::string_view bytes) override;
};

}  // namespace velmora
