// The console's cell grid of 80 columns and its writing rules, with rows laid out for the terminal's
// width. Pure: no I/O.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/layout.h"

namespace velmora {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kColumns = kLayoutColumns;
  using Row = std::array<Cell, kColumns>;
  // The rows kept of those that left the screen at its top, as the terminal's scrollback holds them.
  static constexpr std::size_t kKeptRows = 1000;

  Screen(int rows, int start_attr);

  int rows() const { return rows_; }
  // The terminal's width, at most 80 (1-80). Rows are laid out for it, for no fewer than 40 columns:
  // the cursor wraps after the wrap column, and moves stay within it.
  int columns() const { return columns_; }
  int wrap_column() const { return layout_width(columns_); }
  int attr() const { return attr_; }
  int cursor_column() const { return column_; }
  int cursor_row() const { return row_; }
  const Cell& cell(int column, int row) const { return cells_[index(column, row)]; }
  // Every cell, row after row.
  const std::vector<Cell>& cells() const { return cells_; }
  // The bytes of one row, for tests and diagnostics.
  std::string row_text(int row) const;

  // Blanks every cell in the current attribute; cursor to (1, 1).
  void clear();
  void set_attr(int attr) { attr_ = attr & 0xFF; }
  // Positions off the screen are brought to its nearest edge.
  void move_cursor(int column, int row);
  // Applies the writing rules to each byte: 13, 10, 8, 7 and drawn characters.
  void write(std::string_view bytes);
  void put(std::uint8_t byte);
  // Rows follow the display; the bottom rows are kept when the screen shrinks, and the top ones it
  // drops go into the history, before the rows scrolled off since the counts were last taken.
  void resize(int rows);
  // Moves every row down so that the cursor's row is the bottom one: the rows below it go, blank
  // rows come in at the top.
  void bring_cursor_row_to_bottom();

  // A row is finished once the cursor has left it downwards (by a line end, by writing past the wrap
  // column, by the scroll at the bottom row) and does not come straight back up into it, as a row is
  // blanked by writing it full and moving back. Each finished row goes to `listener` (none: nowhere)
  // as it stood at the end of the write that left it, at the next write or clear, or at finish_rows.
  using RowListener = std::function<void(std::string_view row)>;
  void report_finished_rows(RowListener listener) { row_listener_ = std::move(listener); }
  // Hands on the rows left so far: the console calls it where time passes, and at the end.
  void finish_rows();
  // Lines written from now on are laid out for this width; rows already written stay as they are.
  void set_columns(int columns);

  // The rows that left the screen at its top since the last clear, by scrolling or by a lower
  // window, oldest first, as they were when they went: the newest kKeptRows of them.
  const std::deque<Row>& history() const { return history_; }
  // What happened since the renderer last took the counts.
  std::int64_t scrolls() const { return scrolls_; }
  // The rows of the history that scrolled off since then, as far as it keeps them: its newest ones.
  std::size_t scrolled_rows_kept() const {
    return static_cast<std::size_t>(
        std::min<std::int64_t>(scrolls_, static_cast<std::int64_t>(history_.size())));
  }
  std::int64_t rings() const { return rings_; }
  bool cleared() const { return cleared_; }
  void reset_counts() { scrolls_ = rings_ = 0, cleared_ = false; }

 private:
  int index(int column, int row) const { return (row - 1) * kColumns + (column - 1); }
  // A cell as a clear or a scroll leaves it: blank, in the current attribute.
  Cell blank() const { return Cell{' ', static_cast<std::uint8_t>(attr_)}; }
  void line_feed();
  void apply(std::uint8_t byte);
  // The cursor's row counted from the first row ever shown.
  std::int64_t rows_down() const { return all_scrolls_ + row_; }
  void note_rows_left(std::int64_t rows_down_before);

  int rows_;
  int columns_ = kColumns;
  int attr_;
  int column_ = 1;
  int row_ = 1;
  std::vector<Cell> cells_;
  std::int64_t scrolls_ = 0;      // 64 bits: a console that never presents counts for as long as it runs
  std::int64_t all_scrolls_ = 0;  // never reset
  std::deque<Row> history_;
  std::int64_t rings_ = 0;
  bool cleared_ = false;
  RowListener row_listener_;
  std::vector<std::string> rows_left_;  // oldest first, the rows directly above the cursor's row
};

}  // namespace velmora
