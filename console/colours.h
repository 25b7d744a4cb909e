// The colours the program writes in: PC text attributes (bits 0-3 the foreground, bit 3 bright), on black.
#pragma once

namespace velmora {

inline constexpr int kAttrLightGreen = 10;   // what the virtual users say in public
inline constexpr int kAttrLightCyan = 11;    // the input line and the user's own lines
inline constexpr int kAttrLightRed = 12;     // the prompts, arrivals and departures, chat level changes
inline constexpr int kAttrLightYellow = 14;  // the answers said to the user
inline constexpr int kAttrWhite = 15;        // whispers

}  // namespace velmora
