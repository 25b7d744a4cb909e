// The one owner of the terminal's mode while the program runs: raw mode, and the restore that runs
// on every way out (a normal end, a terminating or fatal signal, a stop). Signal handlers only do
// async-signal-safe work (tcsetattr, write, ioctl) and leave flags; the rest waits for the next
// present.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The end of the program waits this long at most for a terminal that does not read.
inline constexpr std::int64_t kExitWaitMs = 1000;

class TerminalState {
 public:
  TerminalState() = default;
  TerminalState(const TerminalState&) = delete;
  TerminalState& operator=(const TerminalState&) = delete;
  ~TerminalState();

  // Saves the terminal's mode, switches it to raw mode and installs the handlers. False with one
  // line in `error` when fd is not a terminal or another owner holds it.
  [[nodiscard]] bool enter(int fd, std::string& error);
  // After a stop: raw mode again, if the program is in the foreground now. True when raw.
  bool resume();
  bool raw() const;

  // The bytes a handler writes before it hands the terminal back (at a stop too); taken at each present.
  void set_exit_bytes(std::string_view bytes);
  // Whether the speaker is sounding now, so a handler can silence it.
  void set_speaker_on(bool on, bool is_vt_speaker);

  // Restores the saved mode, writes `bytes` as far as the terminal takes them by deadline_ms of
  // monotonic_ms() (the rest is dropped) and removes the handlers. Only the first call acts.
  void restore(std::string_view bytes, std::int64_t deadline_ms);

  // What signals asked for since the last call.
  bool take_resized();
  bool take_resumed();

 private:
  bool owner_ = false;
};

}  // namespace velmora
