// The PC speaker of a Linux virtual console, where the console lets this program use it.
#pragma once

namespace velmora {

// Whether fd is a Linux virtual console whose speaker this process may sound.
bool speaker_available(int fd);
// Starts a steady tone of freq Hz, or stops it for 0. Async-signal-safe.
void speaker_sound(int fd, int freq);

}  // namespace velmora
