#include "terminal/speaker.h"

#include <sys/ioctl.h>

#if defined(__linux__)
#include <linux/kd.h>
#endif

namespace velmora {

#if defined(__linux__)

bool speaker_available(int fd) {
  char keyboard_type = 0;
  if (ioctl(fd, KDGKBTYPE, &keyboard_type) != 0) return false;
  // Silencing is harmless and fails exactly when sounding would.
  return ioctl(fd, KIOCSOUND, 0) == 0;
}

void speaker_sound(int fd, int freq) {
  // The timer behind the speaker counts at 1193180 Hz; the tone is that divided by the period.
  constexpr long kTimerHz = 1193180;
  long period = 0;
  if (freq > 0) {
    period = kTimerHz / freq;
    if (period < 1) period = 1;
    if (period > 65535) period = 65535;
  }
  ioctl(fd, KIOCSOUND, period);
}

#else

bool speaker_available(int) {
  return false;
}
void speaker_sound(int, int) {}

#endif

}  // namespace velmora
