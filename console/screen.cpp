/*
 * Turns bytes into drawn cells and cursor moves, scrolling the grid and filling a capped history.
 * put and write first hand on the rows left earlier, then apply their bytes, then compare
 * rows_down before and after to collect the rows just left. Those wait in rows_left_ until the
 * next write, clear or finish_rows, so that a move back up can still withdraw them.
 */
#include "console/screen.h"

#include <algorithm>

namespace velmora {
namespace {

// The bytes of the row of cells that starts at first.
std::string row_bytes(const Cell* first) {
  std::string text;
  for (const Cell* cell = first; cell != first + Screen::kColumns; ++cell)
    text += static_cast<char>(cell->ch);
  return text;
}

}  // namespace

Screen::Screen(int rows, int start_attr)
    : rows_(std::max(rows, 1)), attr_(start_attr & 0xFF), cells_(static_cast<std::size_t>(rows_) * kColumns) {
  for (Cell& c : cells_) c.attr = static_cast<std::uint8_t>(attr_);
}

std::string Screen::row_text(int row) const {
  return row_bytes(&cell(1, row));
}

void Screen::clear() {
  finish_rows();
  std::fill(cells_.begin(), cells_.end(), blank());
  column_ = row_ = 1;
  scrolls_ = 0;
  history_.clear();
  cleared_ = true;
}

void Screen::move_cursor(int column, int row) {
  const int before = row_;
  column_ = std::clamp(column, 1, wrap_column());
  row_ = std::clamp(row, 1, rows_);
  // Back up into rows just left: they are not finished yet.
  const auto up = static_cast<std::size_t>(std::max(before - row_, 0));
  // The newest entries lie nearest the cursor and go first: from row 5 up to row 3 with three
  // waiting, only the oldest stays.
  rows_left_.resize(rows_left_.size() - std::min(rows_left_.size(), up));
}

void Screen::finish_rows() {
  if (row_listener_)
    for (const std::string& row : rows_left_) row_listener_(row);
  rows_left_.clear();
}

void Screen::note_rows_left(std::int64_t rows_down_before) {
  if (!row_listener_) return;
  // Negative when backspaces led upwards, and the loop then does nothing. The cap spares walking
  // over more rows than the history and the grid can hold.
  const auto left =
      static_cast<int>(std::min<std::int64_t>(rows_down() - rows_down_before, kKeptRows + rows_));
  for (int row = row_ - left; row < row_; ++row) {
    if (row >= 1) {
      rows_left_.push_back(row_text(row));
      continue;
    }
    // Above the top: scrolled off during this write.
    const auto back = static_cast<std::ptrdiff_t>(history_.size()) - 1 + row;
    // Row 0 is the newest history entry and row -1 the one before it; a negative index means that
    // the row has already been dropped.
    if (back < 0) continue;
    rows_left_.push_back(row_bytes(history_[static_cast<std::size_t>(back)].data()));
  }
}

void Screen::line_feed() {
  if (row_ < rows_) {
    ++row_;
    return;
  }
  // Making room first keeps the history within kKeptRows. The top row must be copied before the
  // shift overwrites it.
  if (history_.size() == kKeptRows) history_.pop_front();
  Row& gone = history_.emplace_back();
  std::copy(cells_.begin(), cells_.begin() + kColumns, gone.begin());
  std::move(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), blank());
  ++scrolls_;
  ++all_scrolls_;
}

void Screen::put(std::uint8_t byte) {
  finish_rows();
  const std::int64_t before = rows_down();
  apply(byte);
  note_rows_left(before);
}

void Screen::apply(std::uint8_t byte) {
  switch (byte) {
    case 13:
      column_ = 1;
      return;
    case 10:
      line_feed();
      return;
    case 8:
      if (column_ > 1) {
        --column_;
      } else if (row_ > 1) {
        column_ = wrap_column();
        --row_;
      }
      return;
    case 7:
      ++rings_;
      return;
    default:
      cells_[index(column_, row_)] = Cell{byte, static_cast<std::uint8_t>(attr_)};
      // column_ is now one past the layout and marks where the blanking starts, so it is reset
      // only afterwards: at 50 columns cells 51 to 80 go, at 80 none.
      if (++column_ > wrap_column()) {
        // The row's layout ends here: what an earlier, wider layout left past it goes.
        std::fill(cells_.begin() + index(column_, row_), cells_.begin() + index(1, row_) + kColumns, blank());
        column_ = 1;
        line_feed();
      }
  }
}

void Screen::write(std::string_view bytes) {
  finish_rows();
  const std::int64_t before = rows_down();
  for (char c : bytes) apply(static_cast<std::uint8_t>(c));
  note_rows_left(before);
}

void Screen::set_columns(int columns) {
  columns_ = std::clamp(columns, 1, kColumns);
  column_ = std::min(column_, wrap_column());
}

void Screen::bring_cursor_row_to_bottom() {
  const int down = rows_ - row_;
  if (down == 0) return;
  // The ranges overlap and the rows move towards the end, so the copy has to run backwards.
  std::move_backward(cells_.begin(), cells_.begin() + index(1, row_) + kColumns, cells_.end());
  std::fill(cells_.begin(), cells_.begin() + index(1, down + 1), blank());
  row_ = rows_;
}

void Screen::resize(int rows) {
  rows = std::max(rows, 1);
  if (rows == rows_) return;
  std::vector<Cell> cells(static_cast<std::size_t>(rows) * kColumns, blank());
  const int kept = std::min(rows, rows_);
  // Keep the rows that end at the cursor's row, or the bottom ones, so the newest lines stay in view.
  const int last = std::max(row_, kept);
  // From 5 rows to 3, a cursor on row 5 keeps rows 3 to 5, and one on row 2 keeps rows 1 to 3.
  // When growing, first is 1 and nothing is dropped.
  const int first = last - kept + 1;
  // scrolled_rows_kept counts from the history's end, so rows dropped here must go in ahead of
  // those scrolled since the last reset.
  const auto before_scrolled = history_.end() - static_cast<std::ptrdiff_t>(scrolled_rows_kept());
  std::vector<Row> dropped(static_cast<std::size_t>(first - 1));
  for (int row = 1; row < first; ++row)
    std::copy_n(cells_.begin() + index(1, row), kColumns, dropped[static_cast<std::size_t>(row - 1)].begin());
  history_.insert(before_scrolled, dropped.begin(), dropped.end());
  while (history_.size() > kKeptRows) history_.pop_front();
  std::copy(cells_.begin() + index(1, first), cells_.begin() + index(1, last) + kColumns, cells.begin());
  row_ = std::clamp(row_ - first + 1, 1, rows);
  rows_ = rows;
  cells_ = std::move(cells);
}

}  // namespace velmora
