// The local user's side of a run: what start-up sets and the chat loop works on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "room/address.h"
#include "room/alias_completion.h"
#include "room/input_line.h"

namespace velmora {

inline constexpr std::size_t kMaxUserName = 39;
inline constexpr int kFirstEventCountdown = 100;
inline constexpr int kEventInterval = 50;

struct RunState {
  std::string data_file = "VELMORA.DAT";
  bool data_file_given = false;  // -f names the file exactly; otherwise it is looked for
  std::string name;
  std::string alias;
  InputLine input_line;
  std::optional<AliasCompletion> completion;  // while Tabs follow each other
  Address address;  // where a line without an address of its own goes: everybody at first
  std::int32_t level_offset = 0;
  bool quit = false;
  int countdown = kFirstEventCountdown;
  std::int64_t room_ms = 0;  // room time: the pauses of the passes so far, at speed 1

  // The long options.
  double speed = 1;                     // every pause of the chat loop is divided by it
  std::optional<std::uint64_t> seed;    // instead of the time
  std::optional<std::string> log_file;  // the transcript is appended to it
  bool quiet = false;                   // no bell and no tone
};

}  // namespace velmora
