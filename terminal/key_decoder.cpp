#include "terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "text/cp437.h"

namespace velmora {
namespace {

// The keys a sequence can name. kNone is no key.
enum class Key : std::uint8_t {
  kNone,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kInsert,
  kDelete,
  kPageUp,
  kPageDown,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kCount
};

// The PC keyboard's extended codes of each key, by modifier column.
enum Column { kPlain, kShift, kCtrl, kAlt, kColumns };
using KeyScans = std::array<std::uint8_t, kColumns>;
constexpr std::array<KeyScans, static_cast<std::size_t>(Key::kCount)> kScans = {{
    {0, 0, 0, 0},              // kNone
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x52, 0x52, 0x92, 0xA2},  // Insert
    {0x53, 0x53, 0x93, 0xA3},  // Delete
    {0x49, 0x49, 0x84, 0x99},  // PageUp
    {0x51, 0x51, 0x76, 0xA1},  // PageDown
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69},  // F2
    {0x3D, 0x56, 0x60, 0x6A},  // F3
    {0x3E, 0x57, 0x61, 0x6B},  // F4
    {0x3F, 0x58, 0x62, 0x6C},  // F5
    {0x40, 0x59, 0x63, 0x6D},  // F6
    {0x41, 0x5A, 0x64, 0x6E},  // F7
    {0x42, 0x5B, 0x65, 0x6F},  // F8
    {0x43, 0x5C, 0x66, 0x70},  // F9
    {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},  // F11
    {0x86, 0x88, 0x8A, 0x8C},  // F12
}};

// The key of `ESC [ n ~` (and rxvt's `^`, `$`, `@` endings), by n.
constexpr std::array<Key, 25> kTildeKeys = {
    Key::kNone, Key::kHome, Key::kInsert, Key::kDelete, Key::kEnd, Key::kPageUp, Key::kPageDown,  // 0-6
    Key::kHome, Key::kEnd,  Key::kNone,   Key::kNone,   Key::kF1,  Key::kF2,     Key::kF3,        // 7-13
    Key::kF4,   Key::kF5,   Key::kNone,   Key::kF6,     Key::kF7,  Key::kF8,     Key::kF9,        // 14-20
    Key::kF10,  Key::kNone, Key::kF11,    Key::kF12,                                              // 21-24
};

// The key of a letter ending a CSI or SS3 sequence.
constexpr std::array<Key, 128> kLetterKeys = [] {
  std::array<Key, 128> keys{};
  keys['A'] = Key::kUp, keys['B'] = Key::kDown, keys['C'] = Key::kRight, keys['D'] = Key::kLeft;
  keys['H'] = Key::kHome, keys['F'] = Key::kEnd;
  keys['P'] = Key::kF1, keys['Q'] = Key::kF2, keys['R'] = Key::kF3, keys['S'] = Key::kF4;
  return keys;
}();

Key tilde_key(int n) {
  return n >= 0 && n < static_cast<int>(kTildeKeys.size()) ? kTildeKeys[static_cast<std::size_t>(n)]
                                                           : Key::kNone;
}
Key letter_key(unsigned char final) {
  return final < kLetterKeys.size() ? kLetterKeys[final] : Key::kNone;
}
// The Ctrl (lower-case a-d in SS3) or Shift (in CSI) arrows of rxvt: the arrow of the capital.
Key rxvt_arrow(unsigned char final) {
  return letter_key(static_cast<unsigned char>(final - 'a' + 'A'));
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta). On the PC, Alt wins over Ctrl
// over Shift.
Column column_of(int modifier) {
  const int bits = modifier > 1 ? modifier - 1 : 0;
  if (bits & (2 | 8)) return kAlt;
  if (bits & 4) return kCtrl;
  if (bits & 1) return kShift;
  return kPlain;
}
constexpr int kShiftModifier = 2, kCtrlModifier = 5, kCtrlShiftModifier = 6;

int scan_with_modifier(Key key, int modifier) {
  return kScans[static_cast<std::size_t>(key)][column_of(modifier)];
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
// How many continuation bytes follow a lead byte; 0 for ASCII and for a byte that leads no character.
int utf8_continuations(unsigned char lead) {
  return std::max(utf8_length(lead) - 1, 0);
}

}  // namespace

KeyDecoder::KeyDecoder(const Charset& charset) {
  if (!charset.is_utf8()) eight_bit_ = charset;
}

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
      return step_ground(byte);
    case State::kEscape:
      return step_escape(byte);
    case State::kCsi:
      return step_csi(byte);
    case State::kSs3:
      return step_ss3(byte);
    case State::kUtf8:
    case State::kSkipUtf8:
      return step_utf8(byte);
  }
}

// The byte is not part of the sequence begun: the sequence is dropped and the byte counts on its own.
void KeyDecoder::break_off(unsigned char byte) {
  state_ = State::kGround;
  sequence_.clear();
  step_ground(byte);
}

void KeyDecoder::step_ground(unsigned char byte) {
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
  } else if (eight_bit_) {
    if (const std::optional<std::uint8_t> code = eight_bit_->typed_byte_to_cp437(byte)) emit(*code);
  } else if (const int more = utf8_continuations(byte); more > 0) {
    state_ = State::kUtf8;
    sequence_.assign(1, static_cast<char>(byte));
    utf8_left_ = more;
  }
  // Other bytes of 0x80 and above cannot begin a character: dropped.
}

void KeyDecoder::step_escape(unsigned char byte) {
  sequence_.clear();
  if (byte == '[') {
    state_ = State::kCsi;
  } else if (byte == 'O') {
    state_ = State::kSs3;
  } else if (byte == kEsc) {
    emit(kEsc);  // the first of two Escapes; the second waits for what follows it
  } else if (const int more = utf8_continuations(byte); more > 0 && !eight_bit_) {
    state_ = State::kSkipUtf8;  // Alt with a non-ASCII character has no PC code
    utf8_left_ = more;
  } else {
    finish_alt(byte);
  }
}

void KeyDecoder::step_csi(unsigned char byte) {
  // Linux console F1..F5: ESC [ [ A..E
  if (sequence_ == "[" && byte >= 'A' && byte <= 'E') {
    emit_scan(scan_with_modifier(static_cast<Key>(static_cast<int>(Key::kF1) + byte - 'A'), 1));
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
  break_off(byte);  // a control or 8-bit byte
}

void KeyDecoder::step_ss3(unsigned char byte) {
  if (byte >= '0' && byte <= '9' && sequence_.size() < kLongestSequence) {
    sequence_ += static_cast<char>(byte);
    return;
  }
  if (is_final(byte)) {
    sequence_ += static_cast<char>(byte);
    finish_escape_sequence();
    return;
  }
  break_off(byte);
}

void KeyDecoder::step_utf8(unsigned char byte) {
  if ((byte & 0xC0) != 0x80) return break_off(byte);  // cut short
  sequence_ += static_cast<char>(byte);
  if (--utf8_left_ > 0) return;
  if (state_ == State::kUtf8) {
    // Invalid forms (overlong, surrogates) and characters without a glyph are dropped.
    if (const std::optional<std::uint8_t> code = utf8_char_to_cp437(sequence_)) emit(*code);
  }
  state_ = State::kGround;
  sequence_.clear();
}

void KeyDecoder::finish_alt(unsigned char byte) {
  state_ = State::kGround;
  emit_scan(alt_scan(byte));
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
    if (const Key key = letter_key(final); key != Key::kNone) {
      emit_scan(scan_with_modifier(key, modifier));
    } else if (final >= 'a' && final <= 'd') {
      emit_scan(scan_with_modifier(rxvt_arrow(final), kCtrlModifier));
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
      emit_scan(scan_with_modifier(tilde_key(params[0]), kShiftModifier));
      return;
    case '^':
      emit_scan(scan_with_modifier(tilde_key(params[0]), kCtrlModifier));
      return;
    case '@':
      emit_scan(scan_with_modifier(tilde_key(params[0]), kCtrlShiftModifier));
      return;
    case 'Z':
      if (body.empty()) emit_scan(0x0F);  // Shift+Tab
      return;
    case 'a':
    case 'b':
    case 'c':
    case 'd':
      if (body.empty()) emit_scan(scan_with_modifier(rxvt_arrow(final), kShiftModifier));
      return;
    default:
      break;
  }
  if (const Key key = letter_key(final); key != Key::kNone) {
    // ESC [ A, or with a modifier ESC [ 1 ; 5 A
    if (params.size() > 2) return;
    emit_scan(scan_with_modifier(key, params.size() == 2 ? params[1] : 1));
  }
}

}  // namespace velmora
