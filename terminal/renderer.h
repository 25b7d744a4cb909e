// Brings a terminal from what it shows to what a Screen holds, in as few bytes as it can: the
// scrolls as real scrolls (so the lines go into the terminal's scrollback), then only the changed
// cells, then the cursor, then at most one bell. It only makes bytes; the caller writes them.
//
// Every escape sequence the terminal is sent, here and in nothing else:
//   ESC [ ? 7 l / ESC [ ? 7 h     autowrap off while drawing / on again at the end
//   ESC [ ? 25 l / ESC [ ? 25 h   cursor hidden / shown
//   ESC [ r ; c H                 cursor to row r, column c (parts equal to 1 left out)
//   ESC [ n A / B / C / D         cursor up / down / right / left n (n left out when 1)
//   ESC [ ... m                   colours: 0 reset, 30-37 90-97 39 foreground, 40-47 49 background,
//                                 5 / 25 blink on / off
//   ESC [ 2 J                     erase the screen, only at the start, under the shell's output that
//                                 the line feeds before it pushed up; a repaint erases row by row
//   ESC [ J                       erase from the cursor down, from column 1 of the row the terminal
//                                 moved its cursor to (after a resume, or a resize that reflowed)
//   ESC [ 2 K / ESC [ K           erase the row / to its end, ESC [ n X erase n cells (in the current
//                                 background with bce, else the terminal's own, which is all the
//                                 renderer then erases with)
//   CR, LF, BEL                   column 1, one row down (a scroll on the bottom row), the bell
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "terminal/terminal_colours.h"
#include "text/charset.h"

namespace velmora {

struct RenderOptions {
  bool utf8 = true;    // the terminal takes UTF-8; otherwise non-ASCII glyphs are drawn as "?"
  bool colour = true;  // false: the terminal's own colours throughout
  int columns = 80;    // the terminal's width; a narrower terminal shows the left part
  // Background colour erase: erases and scrolls fill with the current background. Without it they
  // leave the terminal's own background, so blanks of any other are written as spaces.
  bool bce = true;
  // The terminal re-wraps the rows it keeps at a resize (see terminal/reflow.h), so after one they are
  // its own: see continue_from_cursor.
  bool reflows = false;
};

class Renderer {
 public:
  explicit Renderer(RenderOptions options);
  // The glyphs in the charset's codeset; options.utf8 is not looked at.
  Renderer(RenderOptions options, const Charset& charset);

  // What the terminal shows is no longer known (a resize, a failed write): the next frame repaints
  // every row not left to the terminal (see continue_from_cursor).
  void invalidate();
  // What the terminal shows above its cursor is its own now: the shell wrote there while the program
  // was stopped, or a terminal that reflows re-wrapped the rows at a resize, pushing some into its
  // scrollback and taking others back. The next frame erases from the start of the cursor's row down
  // (the terminal moved its cursor with the rows), then draws from the screen's cursor row, which the
  // caller has made the bottom one; the `rows` rows above are never erased or drawn again until they
  // have scrolled away. So no row the terminal keeps is drawn a second time.
  void continue_from_cursor(int rows);
  bool reflows() const { return options_.reflows; }
  void set_columns(int columns);
  // The terminal took back out of its scrollback (a taller window) the newest `rows` rows of the
  // screen's history that were sent: the next frame draws them on its top rows and scrolls them back
  // in, before the screen's own scrolled rows. Over rows left to the terminal it draws none of them:
  // they go back into the scrollback as the terminal shows them.
  void scroll_in_first(std::size_t rows) { scroll_in_first_ = rows; }
  int columns() const { return options_.columns; }

  // The bytes that make the terminal show `screen`, with the cursor shown or hidden and a bell when
  // the screen rang or `bell` asks for one; takes the screen's counts. Empty when nothing visible
  // changed. The first frame moves the user's earlier output up into the scrollback, and so does
  // a frame after a clear. A screen never written to sends nothing, so the terminal stays untouched.
  // The bytes stay valid until the next frame.
  const std::string& frame(Screen& screen, bool cursor_shown, bool bell);

  // The bytes that hand the terminal back, at the end or for a stop: colours reset, the cursor on a
  // clean row under what is shown, autowrap on, the cursor shown. Nothing is erased. Empty when
  // nothing was ever sent.
  std::string exit_bytes() const;

 private:
  // How a cell looks: a blank shows only its background, so blanks that differ in foreground or
  // blink alone are the same to the eye.
  struct Look {
    std::uint8_t byte = ' ';
    Pen pen;
    bool operator==(const Look&) const = default;
  };
  Look look_of(const Cell& cell) const;
  static bool is_blank(const Look& look) { return look.byte == ' '; }
  bool pen_shows(const Look& look) const;
  // What an erase or a scroll in this pen leaves in a cell.
  Look erased_look(const Pen& pen) const {
    return Look{' ', Pen{0, options_.bce ? pen.bg : std::uint8_t{0}, false}};
  }
  bool may_erase(const Look& blank) const { return options_.bce || blank.pen.bg == 0; }

  int width() const;
  Look& model(int column, int row) {
    return model_[static_cast<std::size_t>(row - 1) * Screen::kColumns + column - 1];
  }
  const Look& model(int column, int row) const {
    return model_[static_cast<std::size_t>(row - 1) * Screen::kColumns + column - 1];
  }
  bool model_row_blank(int row) const;
  Pen common_blank_pen(const Screen& screen, int first_row, int last_row) const;

  bool untouched(const Screen& screen, bool cursor_shown, bool bell) const;
  void start(const Screen& screen);
  void push_shown_rows_up();
  void give_back_taken_rows(const Screen& screen);
  void erase_rows();
  void draw_changed_rows(const Screen& screen, bool rows_in_place);
  void finish(const Screen& screen, bool cursor_shown, bool bell);

  // Row drawing works on the 80 cells of one row (`cells`; null where no row's cells are at hand),
  // from the screen or from the rows that scrolled off it.
  void use_pen(const Pen& pen);
  void use_background(const Pen& pen);
  void move_to(const Cell* cells, int column, int row);
  std::string horizontal_move(const Cell* cells, int from, int to, int row) const;
  std::string rewrite_gap(const Cell* cells, int from, int to, int row) const;
  void erase_all(const Pen& pen);
  void scroll(const Screen& screen, int count);
  void scroll_through(const Screen& screen);
  void draw_row(const Cell* cells, int row);
  void draw_cell(const Cell* cells, int column, int row);

  RenderOptions options_;
  std::array<std::string, 256> glyphs_;  // the bytes sent for each screen byte, never a control code
  bool started_ = false;                 // anything sent yet
  bool known_ = false;                   // model_ is what the terminal shows
  int rows_ = 0;
  int left_rows_ = 0;  // the top rows left to the terminal (see continue_from_cursor), not in model_
  bool erase_from_cursor_ = false;  // the next frame starts with an erase from the terminal's cursor
  std::vector<Look> model_;
  std::array<Pen, 256> pens_;  // the pen of each attribute, worked out once
  std::size_t scroll_in_first_ = 0;
  std::vector<Cell> framed_cells_;  // the screen's cells at the last frame: unchanged rows are passed over
  std::optional<Pen> pen_;
  bool cursor_known_ = false;
  int cursor_column_ = 1, cursor_row_ = 1;
  std::optional<bool> cursor_shown_;
  int screen_cursor_row_ = 1;  // where the program's cursor was at the last frame
  std::string out_;
};

}  // namespace velmora
