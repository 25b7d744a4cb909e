#include "terminal/key_decoder.h"

#include <cstring>
#include <vector>

#include "text/cp437.h"

namespace velmora {
namespace {

// The PC keyboard's extended codes of one key: alone, with Shift, with Ctrl, with Alt.
struct KeyScans {
  int plain, shift, ctrl, alt;
};

enum class Key { kNone, kUp, kDown, kLeft, kRight, kHome, kEnd, kInsert, kDelete, kPageUp, kPageDown, kF1 };
// F1..F12 follow kF1 as kF1 + 0..11, so a key is a small number.
using KeyId = int;
constexpr KeyId kNoKey = 0;
constexpr KeyId key(Key k) {
  return static_cast<KeyId>(k);
}
constexpr KeyId function_key(int n) {
  return key(Key::kF1) + n - 1;
}  // n = 1..12

KeyScans scans_of(KeyId id) {
  switch (id) {
    case key(Key::kUp):
      return {0x48, 0x48, 0x8D, 0x98};
    case key(Key::kDown):
      return {0x50, 0x50, 0x91, 0xA0};
    case key(Key::kLeft):
      return {0x4B, 0x4B, 0x73, 0x9B};
    case key(Key::kRight):
      return {0x4D, 0x4D, 0x74, 0x9D};
    case key(Key::kHome):
      return {0x47, 0x47, 0x77, 0x97};
    case key(Key::kEnd):
      return {0x4F, 0x4F, 0x75, 0x9F};
    case key(Key::kInsert):
      return {0x52, 0x52, 0x92, 0xA2};
    case key(Key::kDelete):
      return {0x53, 0x53, 0x93, 0xA3};
    case key(Key::kPageUp):
      return {0x49, 0x49, 0x84, 0x99};
    case key(Key::kPageDown):
      return {0x51, 0x51, 0x76, 0xA1};
    default:
      break;
  }
  const int n = id - key(Key::kF1) + 1;
  if (n >= 1 && n <= 10) return {0x3A + n, 0x53 + n, 0x5D + n, 0x67 + n};
  if (n == 11) return {0x85, 0x87, 0x89, 0x8B};
  return {0x86, 0x88, 0x8A, 0x8C};  // F12
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta). On the PC, Alt wins over Ctrl
// over Shift.
int scan_with_modifier(KeyId id, int modifier) {
  if (id == kNoKey) return 0;
  const KeyScans s = scans_of(id);
  const int bits = modifier > 1 ? modifier - 1 : 0;
  if (bits & (2 | 8)) return s.alt;
  if (bits & 4) return s.ctrl;
  if (bits & 1) return s.shift;
  return s.plain;
}

// The key of `ESC [ n ~` (and rxvt's `^`, `$`, `@` endings).
KeyId tilde_key(int n) {
  switch (n) {
    case 1:
    case 7:
      return key(Key::kHome);
    case 2:
      return key(Key::kInsert);
    case 3:
      return key(Key::kDelete);
    case 4:
    case 8:
      return key(Key::kEnd);
    case 5:
      return key(Key::kPageUp);
    case 6:
      return key(Key::kPageDown);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return function_key(n - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return function_key(n - 11);
    case 23:
    case 24:
      return function_key(n - 12);
    default:
      return kNoKey;
  }
}

// The key of a letter ending a CSI or SS3 sequence.
KeyId letter_key(unsigned char final) {
  switch (final) {
    case 'A':
      return key(Key::kUp);
    case 'B':
      return key(Key::kDown);
    case 'C':
      return key(Key::kRight);
    case 'D':
      return key(Key::kLeft);
    case 'H':
      return key(Key::kHome);
    case 'F':
      return key(Key::kEnd);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return function_key(final - 'P' + 1);
    default:
      return kNoKey;
  }
}

// Alt with a character: the scan code of that key on the PC, 0 when it has none.
int alt_scan(unsigned char c) {
  static constexpr char kTop[] = "qwertyuiop[]";     // 0x10..0x1B
  static constexpr char kMiddle[] = "asdfghjkl;'`";  // 0x1E..0x29
  static constexpr char kBottom[] = "\\zxcvbnm,./";  // 0x2B..0x35
  static constexpr char kDigits[] = "1234567890-=";  // 0x78..0x83
  if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
  if (c == 0) return 0;
  if (const char* p = std::strchr(kTop, c)) return 0x10 + static_cast<int>(p - kTop);
  if (const char* p = std::strchr(kMiddle, c)) return 0x1E + static_cast<int>(p - kMiddle);
  if (const char* p = std::strchr(kBottom, c)) return 0x2B + static_cast<int>(p - kBottom);
  if (const char* p = std::strchr(kDigits, c)) return 0x78 + static_cast<int>(p - kDigits);
  switch (c) {
    case 8:
    case 127:
      return 0x0E;  // Backspace
    case 9:
      return 0xA5;  // Tab
    case 13:
      return 0x1C;  // Enter
    default:
      return 0;
  }
}

// Splits "1;5" into numbers; false when anything but digits and ';' is there. An empty field is 1.
bool parse_parameters(std::string_view text, std::vector<int>& out) {
  out.clear();
  int value = 0;
  bool digits = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (value < 10000) value = value * 10 + (c - '0');
      digits = true;
    } else if (c == ';') {
      out.push_back(digits ? value : 1);
      value = 0, digits = false;
    } else {
      return false;
    }
  }
  out.push_back(digits ? value : 1);
  return true;
}

constexpr std::size_t kLongestSequence = 32;
constexpr unsigned char kEsc = 27;

bool is_final(unsigned char b) {
  return b >= 0x40 && b <= 0x7E;
}
bool is_parameter(unsigned char b) {
  return b >= 0x30 && b <= 0x3F;
}
bool is_intermediate(unsigned char b) {
  return b >= 0x20 && b <= 0x2F;
}
int utf8_continuations(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return -1;
}

}  // namespace

void KeyDecoder::emit_scan(int scan) {
  if (scan <= 0) return;
  emit(0);
  emit(scan);
}

int KeyDecoder::take_key() {
  const int code = keys_.front();
  keys_.pop_front();
  return code;
}

std::optional<std::int64_t> KeyDecoder::deadline() const {
  if (state_ == State::kGround) return std::nullopt;
  return pending_since_ + kEscapeWaitMs;
}

void KeyDecoder::feed(std::string_view bytes, std::int64_t now_ms) {
  for (char c : bytes) step(static_cast<unsigned char>(c));
  if (state_ != State::kGround && !bytes.empty()) pending_since_ = now_ms;
}

void KeyDecoder::quiet(std::int64_t now_ms) {
  if (state_ != State::kGround && now_ms - pending_since_ >= kEscapeWaitMs) end_pending();
}

// Nothing came to finish what was begun: a lone Escape is the Escape key, ESC [ and ESC O are Alt
// with that key, and any other beginning is dropped.
void KeyDecoder::end_pending() {
  if (state_ == State::kEscape) emit(kEsc);
  if (state_ == State::kCsi && sequence_.empty()) emit_scan(alt_scan('['));
  if (state_ == State::kSs3 && sequence_.empty()) emit_scan(alt_scan('o'));
  state_ = State::kGround;
  sequence_.clear();
}

void KeyDecoder::step(unsigned char byte) {
  switch (state_) {
    case State::kGround:
      if (byte == kEsc) {
        state_ = State::kEscape;
      } else if (byte == 0) {
        emit(0), emit(3);  // Ctrl-Space and Ctrl-@ as on the PC keyboard
      } else if (byte == 127 || byte == 8) {
        emit(8);
      } else if (byte == '\n') {
        emit(13);  // Ctrl-J ends a line too; typed into it, a line feed would push the input line down
      } else if (byte < 0x80) {
        emit(byte);
      } else if (const int more = utf8_continuations(byte); more > 0) {
        state_ = State::kUtf8;
        sequence_.assign(1, static_cast<char>(byte));
        utf8_left_ = more;
      }
      // Other bytes of 0x80 and above cannot begin a character: dropped.
      return;

    case State::kEscape:
      sequence_.clear();
      if (byte == '[') {
        state_ = State::kCsi;
      } else if (byte == 'O') {
        state_ = State::kSs3;
      } else if (byte == kEsc) {
        emit(kEsc);  // the first of two Escapes; the second waits for what follows it
      } else if (const int more = utf8_continuations(byte); more > 0) {
        state_ = State::kSkipUtf8;  // Alt with a non-ASCII character has no PC code
        utf8_left_ = more;
      } else {
        finish_alt(byte);
      }
      return;

    case State::kCsi: {
      // Linux console F1..F5: ESC [ [ A..E
      if (sequence_ == "[" && byte >= 'A' && byte <= 'E') {
        emit_scan(scan_with_modifier(function_key(byte - 'A' + 1), 1));
        state_ = State::kGround;
        return;
      }
      if (sequence_.empty() && byte == '[') {
        sequence_ += '[';
        return;
      }
      // rxvt ends Shift+key with '$', which is otherwise an intermediate byte.
      const bool rxvt_shift =
          byte == '$' && !sequence_.empty() && sequence_.find_first_not_of("0123456789") == std::string::npos;
      if (is_parameter(byte) || (is_intermediate(byte) && !rxvt_shift)) {
        if (sequence_.size() < kLongestSequence) sequence_ += static_cast<char>(byte);
        return;
      }
      if (is_final(byte) || rxvt_shift) {
        if (sequence_.size() < kLongestSequence) sequence_ += static_cast<char>(byte);
        finish_escape_sequence();
        return;
      }
      // A control or 8-bit byte breaks the sequence off; the byte counts on its own.
      state_ = State::kGround;
      sequence_.clear();
      step(byte);
      return;
    }

    case State::kSs3:
      if (byte >= '0' && byte <= '9' && sequence_.size() < kLongestSequence) {
        sequence_ += static_cast<char>(byte);
        return;
      }
      if (is_final(byte)) {
        sequence_ += static_cast<char>(byte);
        finish_escape_sequence();
        return;
      }
      state_ = State::kGround;
      sequence_.clear();
      step(byte);
      return;

    case State::kUtf8:
    case State::kSkipUtf8:
      if ((byte & 0xC0) != 0x80) {
        // Cut short: what was gathered is dropped and this byte starts afresh.
        state_ = State::kGround;
        sequence_.clear();
        step(byte);
        return;
      }
      sequence_ += static_cast<char>(byte);
      if (--utf8_left_ > 0) return;
      if (state_ == State::kUtf8) finish_utf8();
      state_ = State::kGround;
      sequence_.clear();
      return;
  }
}

void KeyDecoder::finish_alt(unsigned char byte) {
  state_ = State::kGround;
  emit_scan(alt_scan(byte));
}

void KeyDecoder::finish_utf8() {
  // outside_text_to_cp437 gives the input back unchanged when it is not valid UTF-8.
  const std::string converted = outside_text_to_cp437(sequence_);
  if (converted == sequence_ || converted.size() != 1 || converted == "?") return;
  emit(static_cast<unsigned char>(converted[0]));
}

void KeyDecoder::finish_escape_sequence() {
  const bool csi = state_ == State::kCsi;
  state_ = State::kGround;
  const std::string text = std::move(sequence_);
  sequence_.clear();
  if (text.empty()) return;
  const auto final = static_cast<unsigned char>(text.back());
  const std::string_view body(text.data(), text.size() - 1);
  std::vector<int> params;
  if (!parse_parameters(body, params)) return;

  if (!csi) {
    // SS3: the application-mode cursor and keypad keys; a digit before the letter is a modifier.
    const int modifier = body.empty() ? 1 : params.back();
    if (const KeyId id = letter_key(final); id != kNoKey) {
      emit_scan(scan_with_modifier(id, modifier));
    } else if (final >= 'a' && final <= 'd') {
      emit_scan(scan_with_modifier(letter_key(static_cast<unsigned char>(final - 'a' + 'A')), 5));
    } else if (final == 'M') {
      emit(13);
    } else if (final == 'X') {
      emit('=');
    } else if (final >= 'j' && final <= 'y') {
      emit(static_cast<unsigned char>("*+,-./0123456789"[final - 'j']));
    }
    return;
  }

  switch (final) {
    case '~':
      emit_scan(scan_with_modifier(tilde_key(params[0]), params.size() > 1 ? params[1] : 1));
      return;
    case '$':
      emit_scan(scan_with_modifier(tilde_key(params[0]), 2));
      return;
    case '^':
      emit_scan(scan_with_modifier(tilde_key(params[0]), 5));
      return;
    case '@':
      emit_scan(scan_with_modifier(tilde_key(params[0]), 6));
      return;
    case 'Z':
      if (body.empty()) emit_scan(0x0F);  // Shift+Tab
      return;
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      if (body.empty())
        emit_scan(scan_with_modifier(letter_key(static_cast<unsigned char>(final - 'a' + 'A')), 2));
      return;
    default:
      break;
  }
  if (const KeyId id = letter_key(final); id != kNoKey) {
    // ESC [ A, or with a modifier ESC [ 1 ; 5 A
    if (params.size() > 2) return;
    emit_scan(scan_with_modifier(id, params.size() == 2 ? params[1] : 1));
  }
}

}  // namespace velmora
