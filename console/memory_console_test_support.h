// A console in memory for tests: a Screen, keys scripted by time and a virtual clock.
// pause_ms advances the clock without sleeping and releases the keys due by then.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "console/screen_console.h"

namespace velmora {

// read_key found no key scripted at all: a real console would wait for ever.
struct NoMoreKeys : std::runtime_error {
  NoMoreKeys() : std::runtime_error("read_key with no key left in the script") {}
};

struct TimeLimitPassed : std::runtime_error {
  TimeLimitPassed() : std::runtime_error("the memory console's time limit passed") {}
};

class MemoryConsole : public ScreenConsole {
 public:
  struct Tone {
    std::int64_t at_ms;
    int freq;
  };

  explicit MemoryConsole(int rows = 25, int start_attr = 7) : ScreenConsole(rows, start_attr) {}

  // Keys become pending once the clock reaches at_ms; keys of one time keep their order.
  void add_key(std::int64_t at_ms, int code);
  // Each byte of text as one key code.
  void add_keys(std::int64_t at_ms, std::string_view text);

  bool key_pending() override;
  // Takes the next due key; with none due, the clock jumps to the next scripted one.
  int read_key() override;
  void set_cursor_shape(int shape) override { cursor_shape_ = shape; }
  // Past the time limit a pause throws: a test whose program never ends fails instead of hanging.
  void pause_ms(int ms) override;
  // Advances the clock to the next scripted key when it falls within ms.
  int wait_ms(int ms) override;
  void set_time_limit_ms(std::int64_t limit) { time_limit_ms_ = limit; }
  void speaker_tone(int freq) override;
  // The width of the terminal it stands for (80 until set).
  void set_columns(int columns) { screen_.set_columns(columns); }

  std::int64_t now_ms() const { return now_ms_; }
  int cursor_shape() const { return cursor_shape_; }
  // The latest kKeptTones tones, oldest first: a run of days keeps its memory flat.
  const std::deque<Tone>& tones() const { return tones_; }
  static constexpr std::size_t kKeptTones = 256;
  std::size_t keys_left() const { return keys_.size(); }

 private:
  struct Key {
    std::int64_t at_ms;
    int code;
  };
  std::deque<Key> keys_;  // sorted by time
  std::int64_t now_ms_ = 0;
  std::int64_t time_limit_ms_ = std::numeric_limits<std::int64_t>::max();
  int cursor_shape_ = kCursorNormal;
  std::deque<Tone> tones_;
};

}  // namespace velmora
