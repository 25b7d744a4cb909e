#include "console/memory_console_test_support.h"

#include <algorithm>

namespace velmora {

void MemoryConsole::add_key(std::int64_t at_ms, int code) {
  auto after = std::upper_bound(keys_.begin(), keys_.end(), at_ms,
                                [](std::int64_t t, const Key& k) { return t < k.at_ms; });
  keys_.insert(after, Key{at_ms, code & 0xFF});
}

void MemoryConsole::add_keys(std::int64_t at_ms, std::string_view text) {
  for (char c : text) add_key(at_ms, static_cast<unsigned char>(c));
}

void MemoryConsole::pause_ms(int ms) {
  screen_.finish_rows();
  now_ms_ += ms;
  if (now_ms_ > time_limit_ms_) throw TimeLimitPassed();
}

void MemoryConsole::speaker_tone(int freq) {
  if (tones_.size() == kKeptTones) tones_.pop_front();
  tones_.push_back({now_ms_, freq});
}

int MemoryConsole::wait_ms(int ms) {
  screen_.finish_rows();
  ms = std::max(ms, 0);
  const auto waited =
      keys_.empty() ? ms : static_cast<int>(std::clamp<std::int64_t>(keys_.front().at_ms - now_ms_, 0, ms));
  pause_ms(waited);
  return waited;
}

bool MemoryConsole::key_pending() {
  screen_.finish_rows();
  return !keys_.empty() && keys_.front().at_ms <= now_ms_;
}

int MemoryConsole::read_key() {
  screen_.finish_rows();
  if (keys_.empty()) throw NoMoreKeys();
  now_ms_ = std::max(now_ms_, keys_.front().at_ms);
  const int code = keys_.front().code;
  keys_.pop_front();
  return code;
}

}  // namespace velmora
