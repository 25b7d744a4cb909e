// Turns the bytes a terminal sends for keys into the codes of read_key. Pure: it is fed bytes and
// the time, so the lone-Escape rule can be tested without waiting.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "text/charset.h"

namespace velmora {

class KeyDecoder {
 public:
  // Keys typed in UTF-8.
  KeyDecoder() = default;
  // Keys typed in the charset's codeset: UTF-8, or one byte a character.
  explicit KeyDecoder(const Charset& charset);

  // An Escape, or any unfinished sequence, that has had nothing after it for this long is complete.
  static constexpr std::int64_t kEscapeWaitMs = 50;

  // Bytes read from the terminal at now_ms.
  void feed(std::string_view bytes, std::int64_t now_ms);
  // The terminal had nothing to read at now_ms: ends a sequence waited on too long.
  void no_input_at(std::int64_t now_ms);
  // When an unfinished sequence is waiting: the time at which no_input_at() would complete it.
  std::optional<std::int64_t> deadline() const;

  bool has_key() const { return !keys_.empty(); }
  std::size_t keys_waiting() const { return keys_.size(); }
  // The next code; an extended key is 0 followed by its scan code. Only when has_key().
  int take_key();

 private:
  void step(unsigned char byte);
  void step_ground(unsigned char byte);
  void step_escape(unsigned char byte);
  void step_csi(unsigned char byte);
  void step_ss3(unsigned char byte);
  void step_utf8(unsigned char byte);
  void break_off(unsigned char byte);
  void end_pending();
  void finish_sequence();
  void emit(int code) { keys_.push_back(code); }

  enum class State { kGround, kEscape, kCsi, kSs3, kUtf8, kSkipUtf8 };
  State state_ = State::kGround;
  std::string sequence_;  // bytes after ESC [ or ESC O, or of the UTF-8 character, so far
  int utf8_left_ = 0;
  std::int64_t pending_since_ = 0;
  std::deque<int> keys_;
  std::optional<Charset> eight_bit_;  // the codeset of the typed bytes when it is not UTF-8
};

}  // namespace velmora
