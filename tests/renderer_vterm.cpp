// The renderer against a real terminal emulator: random sequences of console operations are drawn
// on a Screen, each present's bytes are fed to libvterm, and what libvterm then shows must be what
// the Screen holds: characters, colours, cursor position and visibility, and the lines scrolled
// into its scrollback.
#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "console/screen.h"
#include "terminal/pc_colours_test_support.h"
#include "terminal/renderer.h"
#include "terminal/terminal_colours.h"
#include "text/cp437.h"

namespace velmora {
namespace {

// The character a cell shows; an empty cell shows a space.
char32_t glyph_of(const VTermScreenCell& cell) {
  return cell.chars[0] ? static_cast<char32_t>(cell.chars[0]) : U' ';
}

class Emulator {
 public:
  // Without bce the emulator behaves as a terminal without background colour erase: erases and
  // scrolls leave the default background whatever the current one is.
  Emulator(int rows, int columns, bool bce = true)
      : rows_(rows), columns_(columns), bce_(bce), vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
      if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Emulator*>(user)->cursor_visible_ = value->boolean;
      return 1;
    };
    callbacks_.bell = [](void* user) {
      ++static_cast<Emulator*>(user)->bells_;
      return 1;
    };
    callbacks_.sb_pushline = [](int columns, const VTermScreenCell* cells, void* user) {
      auto* self = static_cast<Emulator*>(user);
      std::u32string text;
      for (int i = 0; i < std::min(columns, Screen::kColumns); ++i) text += glyph_of(cells[i]);
      self->pushed_.push_back(text);
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(const std::string& bytes) {
    if (bce_) {
      vterm_input_write(vt_, bytes.data(), bytes.size());
      return;
    }
    // libvterm always erases in the current background: each erase, and each line feed that scrolls,
    // is wrapped in a save of the cursor and pen, a default background and a restore.
    std::size_t plain = 0;  // bytes before it not yet written
    const auto write_plain = [&](std::size_t to) {
      vterm_input_write(vt_, bytes.data() + plain, to - plain);
      plain = to;
    };
    for (std::size_t i = 0; i < bytes.size();) {
      std::size_t end = i + 1;
      bool erases = false;
      if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        end = std::min(end + 1, bytes.size());
        const char final = bytes[end - 1];
        erases = final == 'K' || final == 'X' || final == 'J';
      } else if (bytes[i] == '\n') {
        write_plain(i);  // the cursor's row decides whether it scrolls
        erases = cursor().second == rows_;
      }
      if (erases) {
        write_plain(i);
        if (!default_background()) {
          // ESC 7 and ESC 8 save and restore the cursor and the pen.
          const std::string wrapped = "\x1b\x37\x1b[49m" + bytes.substr(i, end - i) + "\x1b\x38";
          vterm_input_write(vt_, wrapped.data(), wrapped.size());
          plain = end;
        }
      }
      i = end;
    }
    vterm_input_write(vt_, bytes.data() + plain, bytes.size() - plain);
  }

  VTermScreenCell cell(int column, int row) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    return c;
  }
  // The glyphs of a row's first 80 columns.
  std::u32string row_text(int row) const {
    std::u32string text;
    for (int column = 1; column <= Screen::kColumns; ++column) text += glyph_of(cell(column, row));
    return text;
  }
  // 1-based column and row.
  std::pair<int, int> cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.col + 1, pos.row + 1};
  }
  bool cursor_visible() const { return cursor_visible_; }
  bool default_background() const {
    VTermValue value{};
    vterm_state_get_penattr(vterm_obtain_state(vt_), VTERM_ATTR_BACKGROUND, &value);
    return VTERM_COLOR_IS_DEFAULT_BG(&value.color);
  }
  int bells() const { return bells_; }
  std::vector<std::u32string>& pushed() { return pushed_; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // libvterm keeps the rows as they are at a resize, cut at a narrower width: it does not reflow.
  void resize(int rows, int columns) {
    vterm_set_size(vt_, rows, columns);
    rows_ = rows;
    columns_ = columns;
  }

 private:
  int rows_, columns_;
  bool bce_;
  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
  int bells_ = 0;
  std::vector<std::u32string> pushed_;
};

// The SGR value a libvterm colour stands for: 0 for the terminal's own.
int sgr_of(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return 0;
  if (!VTERM_COLOR_IS_INDEXED(&colour)) return -1;
  const int index = colour.indexed.idx;
  if (foreground) return index < 8 ? 30 + index : 90 + index - 8;
  return index < 8 ? 40 + index : -1;
}

char32_t glyph_shown(std::uint8_t byte, bool utf8) {
  const char32_t c = cp437_to_unicode(byte);
  return utf8 || c < 0x80 ? c : U'?';
}

std::u32string row_glyphs(const Screen::Row& cells, bool utf8) {
  std::u32string text;
  for (const Cell& cell : cells) text += glyph_shown(cell.ch, utf8);
  return text;
}

// What the emulator shows equals the screen, within the columns the terminal has.
void expect_shows(const Emulator& term, const Screen& screen, bool cursor_shown, const RenderOptions& options,
                  const std::string& where) {
  const int width = std::min(term.columns(), Screen::kColumns);
  int mismatches = 0;
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int column = 1; column <= term.columns() && mismatches < 5; ++column) {
      const VTermScreenCell got = term.cell(column, row);
      const char32_t got_glyph = glyph_of(got);
      char32_t want_glyph = U' ';
      Pen want;
      if (column <= width) {
        const Cell& cell = screen.cell(column, row);
        want_glyph = glyph_shown(cell.ch, options.utf8);
        want = test::expected_pen(cell.attr, options.colour);
      }
      const bool blank = want_glyph == U' ';
      bool same = got_glyph == want_glyph && sgr_of(got.bg, false) == want.bg;
      if (!blank) same = same && sgr_of(got.fg, true) == want.fg && (got.attrs.blink != 0) == want.blink;
      if (!same) {
        ++mismatches;
        ADD_FAILURE() << where << ": cell (" << column << "," << row << ") shows U+" << std::hex
                      << static_cast<unsigned>(got_glyph) << " fg " << std::dec << sgr_of(got.fg, true)
                      << " bg " << sgr_of(got.bg, false) << " blink " << static_cast<int>(got.attrs.blink)
                      << ", wants U+" << std::hex << static_cast<unsigned>(want_glyph) << std::dec << " fg "
                      << int{want.fg} << " bg " << int{want.bg} << " blink " << want.blink;
      }
    }
  }
  EXPECT_EQ(term.cursor_visible(), cursor_shown) << where;
  const std::pair<int, int> want_cursor{std::min(screen.cursor_column(), width), screen.cursor_row()};
  EXPECT_EQ(term.cursor(), want_cursor) << where;
}

// Random console operations, weighted toward what the program does: text with every byte value,
// the control bytes, attributes, cursor moves, transcript lines at the bottom, clears, long scrolls.
struct Operations {
  std::mt19937 random;
  explicit Operations(unsigned seed) : random(seed) {}
  int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

  std::string text() {
    std::string bytes;
    const int length = below(40);
    for (int i = 0; i < length; ++i) {
      const int kind = below(10);
      if (kind < 5)
        bytes += static_cast<char>(' ' + below(95));
      else if (kind < 7)
        bytes += static_cast<char>(below(256));
      else
        bytes += "\a\b\n\r"[below(4)];
    }
    return bytes;
  }
  int attr() {
    static constexpr int kCommon[] = {7, 10, 11, 12, 15, 0x1E, 0x70, 0x8C};
    return below(3) ? kCommon[below(8)] : below(256);
  }

  // One operation on the screen; the cursor shape may change too.
  void apply(Screen& screen, bool& cursor_shown) {
    switch (below(20)) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
        screen.write(text());
        break;
      case 6:
      case 7:
      case 8:
        screen.set_attr(attr());
        break;
      case 9:
      case 10:
        screen.move_cursor(1 + below(Screen::kColumns), 1 + below(screen.rows()));
        break;
      case 11:
        screen.put(' ');
        break;
      case 12:
        cursor_shown = !cursor_shown;
        break;
      case 13:
      case 14:
      case 15: {
        // A transcript line: the input row blanked, a line written and ended, the input line again.
        screen.move_cursor(1, screen.rows());
        screen.write(std::string(79, ' ') + "\r");
        std::string line;
        for (int i = 0, n = 1 + below(79); i < n; ++i) line += static_cast<char>(' ' + below(95));
        screen.write(line + "\r\n");
        screen.set_attr(11);
        screen.write("(101)TK   : ");
        break;
      }
      case 16:
        if (below(4) == 0) screen.clear();
        break;
      case 17:
        if (below(3) == 0)
          screen.write(std::string(static_cast<std::size_t>(screen.rows() + below(20)), '\n'));
        break;
      default:
        screen.write(std::string(static_cast<std::size_t>(below(120)), static_cast<char>(0xB0 + below(3))));
        break;
    }
  }
};

struct Size {
  int rows, columns;
};

void run_sequences(const Size size, int sequences, const RenderOptions& base) {
  for (int sequence = 0; sequence < sequences; ++sequence) {
    Operations ops(static_cast<unsigned>(sequence * 7919 + size.rows * 31 + size.columns));
    RenderOptions options = base;
    options.columns = size.columns;
    Renderer renderer(options);
    Screen screen(size.rows, 7);
    Emulator term(size.rows, size.columns, options.bce);
    term.feed("$ ls\r\nsome earlier output\r\n$ velmora\r\n");  // the user's shell was there first
    bool cursor_shown = true;
    bool presented = false;
    for (int step = 0; step < 30; ++step) {
      ops.apply(screen, cursor_shown);
      if (ops.below(4) != 0) continue;
      const std::deque<Screen::Row>& history = screen.history();
      const std::vector<Screen::Row> gone(
          history.end() - static_cast<std::ptrdiff_t>(screen.scrolled_rows_kept()), history.end());
      const bool cleared = screen.cleared();
      const int bells_before = term.bells();
      term.pushed().clear();
      const std::string bytes = renderer.frame(screen, cursor_shown, false);
      // A screen nobody has written to yet is not drawn: the shell's output stays as it was.
      if (!presented && bytes.empty()) continue;
      // After the start a whole-screen erase is never sent: terminals with a scrollback would keep a
      // copy of the screen for each one.
      if (presented) {
        EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos) << "step " << step;
      }
      term.feed(bytes);
      const std::string where = "size " + std::to_string(size.columns) + "x" + std::to_string(size.rows) +
                                " sequence " + std::to_string(sequence) + " step " + std::to_string(step);
      expect_shows(term, screen, cursor_shown, options, where);
      EXPECT_LE(term.bells() - bells_before, 1) << where;
      if (presented && !cleared && options.columns >= Screen::kColumns) {
        // Every row scrolled off since the last present went into the terminal's scrollback, in order
        // and as it was when it went, also those written and scrolled off in between.
        ASSERT_EQ(term.pushed().size(), gone.size()) << where;
        for (std::size_t i = 0; i < gone.size(); ++i)
          EXPECT_EQ(term.pushed()[i], row_glyphs(gone[i], options.utf8)) << where;
      }
      EXPECT_EQ(renderer.frame(screen, cursor_shown, false), "")
          << where << ": a present with nothing changed";
      if (::testing::Test::HasFailure()) return;
      presented = true;
    }
  }
}

TEST(RendererOnVterm, RandomSequencesAt80x25) {
  run_sequences({25, 80}, 1000, RenderOptions{});
}
TEST(RendererOnVterm, RandomSequencesOnAWiderShorterTerminal) {
  run_sequences({11, 100}, 1000, RenderOptions{});
}
TEST(RendererOnVterm, RandomSequencesOnANarrowerTerminal) {
  run_sequences({30, 64}, 300, RenderOptions{});
}
TEST(RendererOnVterm, RandomSequencesWithoutColourOrUtf8) {
  RenderOptions plain;
  plain.colour = false;
  plain.utf8 = false;
  run_sequences({25, 80}, 300, plain);
}

TEST(RendererOnVterm, RandomSequencesWithoutBackgroundColourErase) {
  RenderOptions no_bce;
  no_bce.bce = false;
  run_sequences({25, 80}, 1000, no_bce);
  run_sequences({11, 100}, 200, no_bce);
}

// The emulator's model of a terminal without bce is right: an erase in a coloured pen leaves the
// default background there, so a renderer that trusted it would leave stripes.
TEST(RendererOnVterm, TheEmulatorWithoutBceErasesInTheDefaultBackground) {
  Emulator term(5, 80, false);
  term.feed("\x1b[44mab\x1b[K");
  EXPECT_EQ(sgr_of(term.cell(1, 1).bg, false), 44) << "written cells keep their colour";
  EXPECT_EQ(sgr_of(term.cell(3, 1).bg, false), 0) << "erased cells";
  term.feed("\x1b[5;1H\n");
  EXPECT_EQ(sgr_of(term.cell(1, 5).bg, false), 0) << "the row scrolled in";
  term.feed("x");
  EXPECT_EQ(sgr_of(term.cell(1, 5).bg, false), 44) << "the pen is restored after the erase";
  Emulator with_bce(5, 80);
  with_bce.feed("\x1b[44mab\x1b[K");
  EXPECT_EQ(sgr_of(with_bce.cell(3, 1).bg, false), 44);
}

// A screen of `rows` rows in light green through which `count` rows "rivi N" and `tail` have scrolled.
Screen numbered_rows(int rows, int count, const std::string& tail) {
  Screen screen(rows, 7);
  screen.set_attr(0x0A);
  screen.clear();
  for (int i = 0; i < count; ++i) screen.write("rivi " + std::to_string(i) + tail + "\r\n");
  return screen;
}

// A repaint (a terminal that does not reflow was resized, or a write failed) draws the rows where
// they stand: no row goes into the scrollback, and every cell shows what the screen holds, even
// after someone else's drawing.
TEST(RendererOnVterm, RepaintLeavesTheScrollbackAlone) {
  for (const bool bce : {true, false}) {
    RenderOptions options;
    options.bce = bce;
    Emulator term(25, 80, bce);
    Renderer renderer(options);
    Screen screen = numbered_rows(25, 40, "");
    term.feed(renderer.frame(screen, true, false));
    term.pushed().clear();
    term.feed("\x1b[41m\x1b[2;5Hjunk\x1b[24;70Hmore junk");
    renderer.invalidate();
    const std::string bytes = renderer.frame(screen, true, false);
    term.feed(bytes);
    expect_shows(term, screen, true, options, bce ? "repaint with bce" : "repaint without bce");
    EXPECT_TRUE(term.pushed().empty()) << bce;
    EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos) << bce;
  }
}

// A terminal that does not reflow loses what a narrower width cuts off: once it widens again every
// row of the screen shows whole, drawn again where it stands.
TEST(RendererOnVterm, RowsShowWholeAfterATerminalThatDoesNotReflowWidens) {
  Emulator term(25, 80);
  Renderer renderer(RenderOptions{});
  Screen screen = numbered_rows(25, 30, std::string(60, '=') + "|");
  term.feed(renderer.frame(screen, true, false));
  for (const int columns : {50, 45, 70, 80}) {
    term.resize(25, columns);
    screen.set_columns(columns);
    renderer.set_columns(columns);
    screen.write("leveys " + std::to_string(columns) + "\r\n");
    term.feed(renderer.frame(screen, true, false));
    expect_shows(term, screen, true, RenderOptions{}, "at " + std::to_string(columns) + " columns");
  }
}

// A stop hands the terminal back with the transcript where it stands; after the shell's lines the
// chat goes on from the bottom row, drawing none of the rows above again and pushing none of them.
TEST(RendererOnVterm, AfterAStopTheChatGoesOnUnderTheShellsLines) {
  Emulator term(10, 80);
  Renderer renderer(RenderOptions{});
  Screen screen = numbered_rows(10, 12, "");
  screen.write("(101)B          :");
  term.feed(renderer.frame(screen, true, false));
  term.feed(renderer.exit_bytes());
  term.feed("[1]+  Stopped\r\n$ fg\r\nvelmora\r\n");
  std::vector<std::u32string> above;
  for (int row = 1; row < 10; ++row) above.push_back(term.row_text(row));
  const std::size_t pushed = term.pushed().size();

  screen.bring_cursor_row_to_bottom();
  renderer.continue_from_cursor(screen.rows() - 1);
  term.feed(renderer.frame(screen, true, false));
  for (int row = 1; row < 10; ++row)
    EXPECT_EQ(term.row_text(row), above[static_cast<std::size_t>(row - 1)]) << row;
  EXPECT_EQ(term.row_text(10).substr(0, 17), U"(101)B          :");
  EXPECT_EQ(term.pushed().size(), pushed) << "a row went into the scrollback again";

  screen.write("\r\nrivi 12\r\n");
  term.feed(renderer.frame(screen, true, false));
  EXPECT_EQ(term.row_text(9).substr(0, 7), U"rivi 12");
  for (int row = 1; row < 8; ++row)  // two scrolls
    EXPECT_EQ(term.row_text(row), above[static_cast<std::size_t>(row + 1)])
        << "row " << row << " scrolled up changed";
}

TEST(RendererOnVterm, FirstFramePutsTheShellOutputIntoTheScrollback) {
  Emulator term(25, 80);
  term.feed("$ ls\r\nfile one\r\n$ velmora\r\n");
  Renderer renderer(RenderOptions{});
  Screen screen(25, 7);
  EXPECT_EQ(renderer.frame(screen, true, false), "") << "nothing drawn yet: the terminal stays untouched";
  EXPECT_EQ(renderer.exit_bytes(), "");
  screen.clear();
  screen.write("Anna nimesi: ");
  term.feed(renderer.frame(screen, true, false));
  expect_shows(term, screen, true, RenderOptions{}, "after the first frame");
  ASSERT_EQ(term.pushed().size(), 4u);
  EXPECT_EQ(term.pushed()[0].substr(0, 4), U"$ ls");
  EXPECT_EQ(term.pushed()[1].substr(0, 8), U"file one");
  EXPECT_EQ(term.pushed()[2].substr(0, 9), U"$ velmora");
  EXPECT_EQ(term.pushed()[3], std::u32string(80, U' '));
}

TEST(RendererOnVterm, ExitBytesLeaveACleanRowUnderTheContent) {
  Emulator term(25, 80);
  Renderer renderer(RenderOptions{});
  Screen screen(25, 7);
  screen.set_attr(10);
  screen.move_cursor(1, 7);
  screen.write("last line");
  screen.move_cursor(1, 3);
  term.feed(renderer.frame(screen, false, false));
  term.feed(renderer.exit_bytes());
  EXPECT_EQ(term.cursor(), (std::pair<int, int>{1, 8}));
  EXPECT_TRUE(term.cursor_visible());
  term.feed("$ ");
  EXPECT_EQ(sgr_of(term.cell(1, 8).fg, true), 0) << "colours reset";
  EXPECT_EQ(sgr_of(term.cell(1, 8).bg, false), 0) << "colours reset";
}

TEST(RendererOnVterm, RepaintAfterInvalidate) {
  Emulator term(25, 80);
  Renderer renderer(RenderOptions{});
  Screen screen(25, 7);
  screen.set_attr(0x1F);
  screen.write("kept across a repaint");
  term.feed(renderer.frame(screen, true, false));
  term.feed("\x1b[H\x1b[2Jsomeone else's drawing");
  renderer.invalidate();
  term.feed(renderer.frame(screen, true, false));
  expect_shows(term, screen, true, RenderOptions{}, "after the repaint");
}

}  // namespace
}  // namespace velmora
