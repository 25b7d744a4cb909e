#include "terminal/key_decoder.h"

#include <algorithm>
#include <span>

#include "console/console.h"
#include "text/cp437.h"

namespace velmora {
namespace {

// What a sequence stands for: a code of read_key, or (extended) the scan code that follows a 0.
struct Key {
  bool extended;
  std::uint8_t code;
};
constexpr Key scan(int code) {
  return {true, static_cast<std::uint8_t>(code)};
}
constexpr Key typed(char c) {
  return {false, static_cast<std::uint8_t>(c)};
}

struct SequenceKey {
  std::string_view sequence;
  Key key;
};

// Every sequence the program acts on, in each form a terminal sends: ESC [ in the normal cursor
// mode, ESC O in the application mode, the numbered forms of the VT220, the Linux console and rxvt,
// and rxvt's Shift forms (lower-case arrows, `$` endings). A modifier parameter is taken off before
// the look-up (see key_of). Any other sequence is swallowed whole.
constexpr SequenceKey kSequenceKeys[] = {
    {"\x1b[A", scan(kScanUp)},
    {"\x1bOA", scan(kScanUp)},
    {"\x1b[a", scan(kScanUp)},
    {"\x1b[B", scan(kScanDown)},
    {"\x1bOB", scan(kScanDown)},
    {"\x1b[b", scan(kScanDown)},
    {"\x1b[C", scan(kScanRight)},
    {"\x1bOC", scan(kScanRight)},
    {"\x1b[c", scan(kScanRight)},
    {"\x1b[D", scan(kScanLeft)},
    {"\x1bOD", scan(kScanLeft)},
    {"\x1b[d", scan(kScanLeft)},
    {"\x1b[H", scan(kScanHome)},
    {"\x1bOH", scan(kScanHome)},
    {"\x1b[1~", scan(kScanHome)},
    {"\x1b[7~", scan(kScanHome)},
    {"\x1b[7$", scan(kScanHome)},
    {"\x1b[F", scan(kScanEnd)},
    {"\x1bOF", scan(kScanEnd)},
    {"\x1b[4~", scan(kScanEnd)},
    {"\x1b[8~", scan(kScanEnd)},
    {"\x1b[8$", scan(kScanEnd)},
    {"\x1b[3~", scan(kScanDelete)},
    {"\x1b[3$", scan(kScanDelete)},
    {"\x1bOd", scan(kScanCtrlLeft)},  // rxvt's Ctrl forms
    {"\x1bOc", scan(kScanCtrlRight)},
    // The keypad in the application mode types what it shows.
    {"\x1bOM", typed('\r')},
    {"\x1bOX", typed('=')},
    {"\x1bOj", typed('*')},
    {"\x1bOk", typed('+')},
    {"\x1bOl", typed(',')},
    {"\x1bOm", typed('-')},
    {"\x1bOn", typed('.')},
    {"\x1bOo", typed('/')},
    {"\x1bOp", typed('0')},
    {"\x1bOq", typed('1')},
    {"\x1bOr", typed('2')},
    {"\x1bOs", typed('3')},
    {"\x1bOt", typed('4')},
    {"\x1bOu", typed('5')},
    {"\x1bOv", typed('6')},
    {"\x1bOw", typed('7')},
    {"\x1bOx", typed('8')},
    {"\x1bOy", typed('9')},
};

// The keys that Ctrl makes another key of and the program acts on, looked up without the modifier.
constexpr SequenceKey kCtrlSequenceKeys[] = {
    {"\x1b[D", scan(kScanCtrlLeft)},
    {"\x1b[C", scan(kScanCtrlRight)},
};

// Alt with a key that the program acts on: ESC and the key's byte.
struct AltKey {
  unsigned char byte;
  Key key;
};
constexpr AltKey kAltKeys[] = {
    {'b', scan(kScanAltB)},
    {'f', scan(kScanAltF)},
    {127, scan(kScanAltBackspace)},
    {8, scan(kScanAltBackspace)},
};

constexpr unsigned char kEsc = 27;

// The key of a finished sequence: ESC, the introducer ('[' or 'O'), then `text`, which ends with the
// final byte. xterm adds a modifier parameter, after the key's number in CSI ("1;2A" Shift+Up, "3;5~"
// Ctrl+Delete) and as a digit in SS3 ("O2A"). Shift leaves the key as it is and so does a modifier of
// 1; Ctrl, Alt and Meta make another key, as on the PC, which the program acts on only for Ctrl with
// Left and Right in the CSI form ("1;5D").
std::optional<Key> key_of(char introducer, std::string_view text) {
  const char final = text.back();
  std::string_view number = text.substr(0, text.size() - 1);
  std::string_view modifier;
  if (introducer == 'O') {
    modifier = number;
    number = {};
  } else if (const std::size_t semicolon = number.find(';'); semicolon != std::string_view::npos) {
    modifier = number.substr(semicolon + 1);
    number = number.substr(0, semicolon);
    if (number == "1" && final != '~') number = {};  // "1;2A" is "A" with Shift
  }
  const bool ctrl = modifier == "5" && introducer == '[';
  if (!modifier.empty() && modifier != "1" && modifier != "2" && !ctrl) return std::nullopt;
  std::string sequence{static_cast<char>(kEsc), introducer};
  sequence += number;
  sequence += final;
  const std::span<const SequenceKey> table =
      ctrl ? std::span<const SequenceKey>(kCtrlSequenceKeys) : std::span<const SequenceKey>(kSequenceKeys);
  for (const SequenceKey& entry : table)
    if (entry.sequence == sequence) return entry.key;
  return std::nullopt;
}

// Longer sequences are swallowed without a look-up.
constexpr std::size_t kLongestSequence = 32;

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

void KeyDecoder::no_input_at(std::int64_t now_ms) {
  if (state_ != State::kGround && now_ms - pending_since_ >= kEscapeWaitMs) end_pending();
}

// Nothing came to finish what was begun: a lone Escape is the Escape key; any other beginning (ESC [
// and ESC O alone are Alt with that key) is dropped.
void KeyDecoder::end_pending() {
  if (state_ == State::kEscape) emit(kEsc);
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

// ESC and a character that begins no sequence is Alt with that key: the word keys act, any other is
// swallowed, a UTF-8 character whole.
void KeyDecoder::step_escape(unsigned char byte) {
  sequence_.clear();
  for (const AltKey& alt : kAltKeys) {
    if (alt.byte == byte) {
      state_ = State::kGround;
      emit(0), emit(alt.key.code);
      return;
    }
  }
  if (byte == '[') {
    state_ = State::kCsi;
  } else if (byte == 'O') {
    state_ = State::kSs3;
  } else if (byte == kEsc) {
    emit(kEsc);  // the first of two Escapes; the second waits for what follows it
  } else if (const int more = utf8_continuations(byte); more > 0 && !eight_bit_) {
    state_ = State::kSkipUtf8;
    utf8_left_ = more;
  } else {
    state_ = State::kGround;
  }
}

void KeyDecoder::step_csi(unsigned char byte) {
  // The Linux console's F1..F5, ESC [ [ A..E, end one byte after the second '['; none is acted on.
  if (sequence_ == "[") {
    if (!is_final(byte)) return break_off(byte);
    sequence_ += static_cast<char>(byte);
    return finish_sequence();
  }
  if (sequence_.empty() && byte == '[') {
    sequence_ += '[';
    return;
  }
  // rxvt ends Shift+key with '$', which is otherwise an intermediate byte.
  const bool rxvt_shift =
      byte == '$' && !sequence_.empty() && sequence_.find_first_not_of("0123456789") == std::string::npos;
  if (is_parameter(byte) || (is_intermediate(byte) && !rxvt_shift)) {
    if (sequence_.size() <= kLongestSequence) sequence_ += static_cast<char>(byte);
    return;
  }
  if (is_final(byte) || rxvt_shift) {
    sequence_ += static_cast<char>(byte);
    return finish_sequence();
  }
  break_off(byte);  // a control or 8-bit byte
}

void KeyDecoder::step_ss3(unsigned char byte) {
  if (byte >= '0' && byte <= '9') {
    if (sequence_.size() <= kLongestSequence) sequence_ += static_cast<char>(byte);
    return;
  }
  if (is_final(byte)) {
    sequence_ += static_cast<char>(byte);
    return finish_sequence();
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

void KeyDecoder::finish_sequence() {
  const char introducer = state_ == State::kCsi ? '[' : 'O';
  const std::string text = std::move(sequence_);
  state_ = State::kGround;
  sequence_.clear();
  if (text.empty() || text.size() > kLongestSequence) return;
  if (const std::optional<Key> key = key_of(introducer, text)) {
    if (key->extended) emit(0);
    emit(key->code);
  }
}

}  // namespace velmora
