// The text console: the eleven operations the program draws, reads keys and sounds with.
#pragma once

#include <string_view>

#include "text/text_format.h"

namespace velmora {

// Key codes of read_key.
inline constexpr int kKeyExtended = 0;  // followed at once by a scan code
inline constexpr char kBell = 7;        // Ctrl-G typed; written, it rings
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kScanUp = 0x48;
inline constexpr int kScanDown = 0x50;
inline constexpr int kScanLeft = 0x4B;
inline constexpr int kScanRight = 0x4D;
inline constexpr int kScanHome = 0x47;
inline constexpr int kScanEnd = 0x4F;
inline constexpr int kScanDelete = 0x53;
// The word keys, under the codes a PC keyboard gives them.
inline constexpr int kScanCtrlLeft = 0x73;
inline constexpr int kScanCtrlRight = 0x74;
inline constexpr int kScanAltB = 0x30;
inline constexpr int kScanAltF = 0x21;
inline constexpr int kScanAltBackspace = 0x0E;

inline constexpr int kCursorHidden = 0;
inline constexpr int kCursorNormal = 2;

class Console {
 public:
  virtual ~Console() = default;

  virtual void clear_screen() = 0;
  virtual void set_text_attr(int attr) = 0;
  virtual void move_cursor(int column, int row) = 0;
  virtual int cursor_row() const = 0;
  template <class... Args>
  void write_text(TextFormat format, const Args&... args) {
    write_bytes(format_text(format, {TextArg(args)...}));
  }
  virtual void put_char(int c) = 0;
  virtual bool key_pending() = 0;
  virtual int read_key() = 0;
  virtual void set_cursor_shape(int shape) = 0;
  virtual void pause_ms(int ms) = 0;
  virtual void speaker_tone(int freq) = 0;

  // Beyond the eleven: a pause of up to ms that ends early once a key is ready, the display was
  // resized or the program was resumed; returns the milliseconds it waited. Keys stay queued.
  virtual int wait_ms(int ms) = 0;

  // The bytes behind write_text, the attributes, and the cursor's column.
  virtual void write_bytes(std::string_view bytes) = 0;
  virtual int text_attr() const = 0;
  // The attribute the console took at start; standard-output text is drawn in it.
  virtual int start_attr() const = 0;
  virtual int cursor_column() const = 0;
  // The terminal's width, at most 80: the room lays out new lines for it (see console/layout.h).
  virtual int columns() const = 0;
  // Sends what was drawn to the display; a point where the user should see the screen as it is.
  virtual void present() {}
};

}  // namespace velmora
