#include "terminal/renderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <type_traits>
#include <utility>

namespace velmora {
namespace {

std::string csi(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) s += std::to_string(n);
  s += final;
  return s;
}

std::string cursor_position(int column, int row) {
  std::string s = "\x1b[";
  if (row != 1 || column != 1) s += std::to_string(row);
  if (column != 1) s += ";" + std::to_string(column);
  return s + "H";
}

std::string vertical_move(int from, int to) {
  if (to > from)
    return to - from <= 3 ? std::string(static_cast<std::size_t>(to - from), '\n') : csi(to - from, 'B');
  if (to < from) return csi(from - to, 'A');
  return {};
}

void keep_shorter(std::optional<std::string>& best, std::optional<std::string> candidate) {
  if (candidate && (!best || candidate->size() < best->size())) best = std::move(candidate);
}

// Whether two rows hold the same cells, compared as the bytes they are.
static_assert(std::has_unique_object_representations_v<Cell>);
bool same_cells(const Cell* a, const Cell* b) {
  return std::memcmp(a, b, sizeof(Cell) * Screen::kColumns) == 0;
}

// A rewrite of unchanged cells is shorter than a cursor move only for a few of them.
constexpr int kLongestRewrite = 4;
// A run of blanks this long is erased rather than written.
constexpr int kShortestErase = 8;

}  // namespace

Renderer::Renderer(RenderOptions options) : Renderer(options, Charset()) {
  if (options.utf8) return;
  for (std::string& glyph : glyphs_)
    if (glyph.size() > 1) glyph = "?";
}

Renderer::Renderer(RenderOptions options, const Charset& charset)
    : options_(options), glyphs_(charset.glyphs()) {
  for (int attr = 0; attr < 256; ++attr)
    pens_[static_cast<std::size_t>(attr)] = pen_of_attr(attr, options.colour);
}

void Renderer::invalidate() {
  known_ = false;
  pen_.reset();
  cursor_known_ = false;
  cursor_shown_.reset();
}

void Renderer::continue_from_cursor(int rows) {
  left_rows_ = std::max(rows, 0);
  erase_from_cursor_ = started_;
  invalidate();
}

void Renderer::set_columns(int columns) {
  if (columns == options_.columns) return;
  options_.columns = columns;
  invalidate();
}

int Renderer::width() const {
  return std::clamp(options_.columns, 1, Screen::kColumns);
}

Renderer::Look Renderer::look_of(const Cell& cell) const {
  Look look{cell.ch == 0 ? std::uint8_t{' '} : cell.ch, pens_[cell.attr]};
  if (is_blank(look)) look.pen = Pen{0, look.pen.bg, false};
  return look;
}

bool Renderer::pen_shows(const Look& look) const {
  if (!pen_) return false;
  return is_blank(look) ? pen_->bg == look.pen.bg : *pen_ == look.pen;
}

bool Renderer::model_row_blank(int row) const {
  for (int column = 1; column <= width(); ++column)
    if (!(model(column, row) == Look{})) return false;
  return true;
}

// The background most of the blanks in these rows have: the one to erase or scroll in with. On a
// terminal wider than the screen an erase would colour the columns beyond it, so there it is the
// terminal's own, and so it is on a terminal whose erases take no colour.
Pen Renderer::common_blank_pen(const Screen& screen, int first_row, int last_row) const {
  if (options_.columns > Screen::kColumns || !options_.bce) return Pen{};
  std::array<int, 256> counts{};
  for (int row = first_row; row <= last_row; ++row)
    for (int column = 1; column <= width(); ++column) {
      const Look look = look_of(screen.cell(column, row));
      if (is_blank(look)) ++counts[look.pen.bg];
    }
  const auto most = std::max_element(counts.begin(), counts.end());
  return Pen{0, static_cast<std::uint8_t>(most - counts.begin()), false};
}

void Renderer::use_pen(const Pen& pen) {
  out_ += pen_change(pen_, pen);
  pen_ = pen;
}

// Erasing and scrolling fill cells with the background alone, so the foreground may stay.
void Renderer::use_background(const Pen& pen) {
  if (!pen_ || pen_->bg != pen.bg) use_pen(pen);
}

std::string Renderer::rewrite_gap(const Cell* cells, int from, int to, int row) const {
  std::string bytes;
  if (cells == nullptr || to - from > kLongestRewrite) return {};
  for (int column = from; column < to; ++column) {
    const Look look = look_of(cells[column - 1]);
    if (!(model(column, row) == look) || !pen_shows(look)) return {};
    bytes += glyphs_[look.byte];
  }
  return bytes;
}

std::string Renderer::horizontal_move(const Cell* cells, int from, int to, int row) const {
  if (from == to) return {};
  std::optional<std::string> best;
  if (to > from) {
    keep_shorter(best, csi(to - from, 'C'));
    if (std::string gap = rewrite_gap(cells, from, to, row); !gap.empty()) keep_shorter(best, gap);
  } else {
    keep_shorter(best, csi(from - to, 'D'));
  }
  if (to == 1) {
    keep_shorter(best, std::string("\r"));
  } else {
    keep_shorter(best, "\r" + csi(to - 1, 'C'));
    if (std::string gap = rewrite_gap(cells, 1, to, row); !gap.empty()) keep_shorter(best, "\r" + gap);
  }
  return *best;
}

void Renderer::move_to(const Cell* cells, int column, int row) {
  if (cursor_known_ && cursor_column_ == column && cursor_row_ == row) return;
  std::string best = cursor_position(column, row);
  if (cursor_known_) {
    std::string relative =
        vertical_move(cursor_row_, row) + horizontal_move(cells, cursor_column_, column, row);
    if (relative.size() < best.size()) best = std::move(relative);
  }
  out_ += best;
  cursor_known_ = true;
  cursor_column_ = column;
  cursor_row_ = row;
}

void Renderer::erase_all(const Pen& pen) {
  use_background(pen);
  out_ += "\x1b[H\x1b[2J";
  std::fill(model_.begin(), model_.end(), erased_look(pen));
  known_ = true;
  cursor_known_ = true;
  cursor_column_ = cursor_row_ = 1;
}

// Line feeds on the bottom row, the way the terminal puts lines into its scrollback.
void Renderer::scroll(const Screen& screen, int count) {
  const Pen pen = common_blank_pen(screen, rows_ - count + 1, rows_);
  move_to(nullptr, cursor_known_ ? cursor_column_ : 1, rows_);
  use_background(pen);
  out_.append(static_cast<std::size_t>(count), '\n');
  left_rows_ = std::max(left_rows_ - count, 0);
  const auto shift = static_cast<std::ptrdiff_t>(count) * Screen::kColumns;
  std::move(model_.begin() + shift, model_.end(), model_.begin());
  std::fill(model_.end() - shift, model_.end(), erased_look(pen));
}

void Renderer::scroll_through(const Screen& screen) {
  // Each row that scrolled off is drawn on the terminal's row where it stood (or, for rows written and
  // scrolled off since the last frame, on the rows freed by the previous line feeds) before the line
  // feeds push it into the scrollback: the scrollback gets every row, in order, as it was.
  const std::deque<Screen::Row>& history = screen.history();
  const std::size_t gone = screen.scrolled_rows_kept();
  const std::size_t total = std::min(scroll_in_first_, history.size() - gone) + gone;
  const auto row_cells = [&](std::size_t i) { return history[history.size() - total + i].data(); };
  for (std::size_t next = 0; next < total;) {
    const int chunk = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(rows_), total - next));
    for (int row = left_rows_ + 1; row <= chunk; ++row)
      draw_row(row_cells(next + static_cast<std::size_t>(row) - 1), row);
    scroll(screen, chunk);
    next += static_cast<std::size_t>(chunk);
  }
  scroll_in_first_ = 0;
}

void Renderer::draw_cell(const Cell* cells, int column, int row) {
  const Look look = look_of(cells[column - 1]);
  move_to(cells, column, row);
  if (!pen_shows(look)) use_pen(look.pen);
  out_ += glyphs_[look.byte];
  model(column, row) = look;
  // With autowrap off the cursor stays in the last column; not every terminal agrees, so it is
  // placed again before anything else is drawn.
  if (++cursor_column_ > width()) cursor_known_ = false;
}

void Renderer::draw_row(const Cell* cells, int row) {
  const int last_column = width();
  int last_changed = last_column;
  while (last_changed >= 1 && model(last_changed, row) == look_of(cells[last_changed - 1])) --last_changed;
  for (int column = 1; column <= last_changed;) {
    const Look look = look_of(cells[column - 1]);
    if (model(column, row) == look) {
      ++column;
      continue;
    }
    if (!is_blank(look) || !may_erase(look)) {
      draw_cell(cells, column, row);
      ++column;
      continue;
    }
    int run = 1;
    while (column + run <= last_column && look_of(cells[column + run - 1]) == look) ++run;
    const bool to_row_end = column + run > last_column;
    const bool may_erase_to_end = options_.columns <= Screen::kColumns || look.pen.bg == 0;
    if (to_row_end && may_erase_to_end && last_changed - column >= 3) {
      move_to(cells, column, row);
      if (!pen_shows(look)) use_pen(look.pen);
      out_ += "\x1b[K";
      std::fill(&model(column, row), &model(last_column, row) + 1, look);
      return;
    }
    if (run >= kShortestErase) {
      move_to(cells, column, row);
      if (!pen_shows(look)) use_pen(look.pen);
      out_ += "\x1b[" + std::to_string(run) + "X";
      std::fill(&model(column, row), &model(column + run - 1, row) + 1, look);
      column += run;
      continue;
    }
    draw_cell(cells, column, row);
    ++column;
  }
}

// Before anything is drawn: a screen nobody has written to, so the terminal is left as it is.
bool Renderer::untouched(const Screen& screen, bool cursor_shown, bool bell) const {
  if (screen.cleared() || bell || !cursor_shown || screen.cursor_column() != 1 || screen.cursor_row() != 1)
    return false;
  const std::vector<Cell>& cells = screen.cells();
  return std::all_of(cells.begin(), cells.end(), [](const Cell& cell) { return cell == Cell{}; });
}

// The user's earlier output goes up into the scrollback: as many line feeds as there are rows, from
// whatever row the cursor is on, push out exactly the rows down to the cursor's.
void Renderer::start(const Screen& screen) {
  started_ = true;
  left_rows_ = 0;
  invalidate();
  out_ += "\x1b[?7l";
  use_pen(Pen{});
  out_ += '\r';
  out_.append(static_cast<std::size_t>(rows_), '\n');
  erase_all(common_blank_pen(screen, 1, rows_));
}

// After a clear, what was shown goes up into the scrollback, as the shell's output did at the start.
// The line feeds leave every row blank in the terminal's own colours: no erase is needed.
void Renderer::push_shown_rows_up() {
  int last_content = rows_;
  while (last_content >= 1 && model_row_blank(last_content)) --last_content;
  left_rows_ = 0;
  if (last_content == 0) return;
  move_to(nullptr, 1, rows_);
  use_pen(Pen{});
  out_.append(static_cast<std::size_t>(last_content), '\n');
  std::fill(model_.begin(), model_.end(), Look{});
}

// What the terminal shows is unknown (a resize, a resume): every row not left to the terminal is
// erased where it stands, in the terminal's own colours, and drawn again. A whole-screen erase would
// do it in fewer bytes, but terminals that keep a scrollback push the screen into it at every one.
void Renderer::erase_rows() {
  out_ += "\x1b[?7l";
  use_pen(Pen{});
  for (int row = left_rows_ + 1; row <= rows_; ++row) {
    move_to(nullptr, 1, row);
    out_ += "\x1b[2K";
  }
  std::fill(model_.begin(), model_.end(), Look{});
  known_ = true;
}

// Over rows left to the terminal, the rows it took back out of its scrollback are its own too: they
// go back unchanged, before anything is erased, so that the rows left to it stand where they stood.
void Renderer::give_back_taken_rows(const Screen& screen) {
  if (left_rows_ == 0 || scroll_in_first_ == 0) return;
  const int count =
      static_cast<int>(std::min<std::size_t>(scroll_in_first_, static_cast<std::size_t>(rows_)));
  left_rows_ += count;
  scroll(screen, count);
  scroll_in_first_ = 0;
}

void Renderer::draw_changed_rows(const Screen& screen, bool rows_in_place) {
  // With nothing moved or erased since the last frame, a row whose cells are as they were then is
  // shown already: an idle frame compares cells and computes nothing else, and copies none.
  const std::vector<Cell>& cells = screen.cells();
  if (framed_cells_.size() != cells.size()) framed_cells_.assign(cells.size(), Cell{});
  for (int row = left_rows_ + 1; row <= rows_; ++row) {
    const auto first = static_cast<std::ptrdiff_t>(row - 1) * Screen::kColumns;
    const auto now = cells.begin() + first;
    const auto then = framed_cells_.begin() + first;
    if (rows_in_place && same_cells(&*now, &*then)) continue;
    draw_row(&*now, row);
    std::copy(now, now + Screen::kColumns, then);
  }
}

void Renderer::finish(const Screen& screen, bool cursor_shown, bool bell) {
  const int row = screen.cursor_row();
  move_to(&screen.cell(1, row), std::min(screen.cursor_column(), width()), row);
  if (cursor_shown_ != cursor_shown) {
    out_ += cursor_shown ? "\x1b[?25h" : "\x1b[?25l";
    cursor_shown_ = cursor_shown;
  }
  if (bell) out_ += '\a';
  screen_cursor_row_ = row;
}

const std::string& Renderer::frame(Screen& screen, bool cursor_shown, bool bell) {
  out_.clear();
  bell = bell || screen.rings() > 0;
  if (!started_ && untouched(screen, cursor_shown, bell)) {
    screen.reset_counts();
    return out_;
  }
  const bool rows_in_place = started_ && known_ && !screen.cleared() && screen.scrolls() == 0 &&
                             screen.rows() == rows_ && framed_cells_.size() == screen.cells().size();
  // The program's cursor row and those below are its own whatever the terminal was left.
  left_rows_ = std::min(left_rows_, screen.cursor_row() - 1);
  if (screen.rows() != rows_) {
    rows_ = screen.rows();
    model_.assign(static_cast<std::size_t>(rows_) * Screen::kColumns, Look{});
    known_ = false;
  }
  if (!started_) {
    start(screen);
  } else if (!known_) {
    if (std::exchange(erase_from_cursor_, false)) {
      use_pen(Pen{});
      out_ += "\r\x1b[J";
    }
    give_back_taken_rows(screen);
    erase_rows();
  } else if (screen.cleared()) {
    push_shown_rows_up();
  }
  scroll_through(screen);
  draw_changed_rows(screen, rows_in_place);
  finish(screen, cursor_shown, bell);
  screen.reset_counts();  // what the screen did is shown: it starts counting afresh
  return out_;
}

std::string Renderer::exit_bytes() const {
  if (!started_) return {};
  std::string bytes = "\x1b[m";
  // The shell's prompt goes on the row after the lowest one holding anything, at or below the cursor.
  int last_content = known_ ? rows_ : 0;
  if (known_)
    while (last_content >= screen_cursor_row_ && model_row_blank(last_content)) --last_content;
  if (!known_ || last_content >= screen_cursor_row_) {
    bytes += cursor_position(1, known_ ? last_content : rows_) + "\r\n";
  } else {
    bytes += cursor_position(1, screen_cursor_row_);
  }
  return bytes + "\x1b[?7h\x1b[?25h";
}

}  // namespace velmora
