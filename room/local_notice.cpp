/*
 * Breaks a notice into views of the caller's text that fit a width, then writes them from the
 * cursor's row down; the narrow-window notice uses the full width and keeps the attribute.
 */
#include "room/local_notice.h"

#include <algorithm>
#include <string>

#include "console/colours.h"
#include "console/layout.h"
#include "room/transcript.h"

namespace velmora {
namespace {

void write_row(Console& console, std::string_view row) {
  clear_row(console);
  console.write_text("%s\r\n", std::string(row));
}

}  // namespace

std::vector<std::string_view> rows_broken_at_spaces(std::string_view text, std::size_t width) {
  // A width of 0 would cut nothing off and the loop would never end.
  width = std::max<std::size_t>(width, 1);
  std::vector<std::string_view> rows;
  while (text.size() > width) {
    const std::size_t space = text.rfind(' ', width);
    // A space in position 0 would give an empty row, so the cut falls at the width.
    const bool at_space = space != std::string_view::npos && space > 0;
    rows.push_back(text.substr(0, at_space ? space : width));
    text.remove_prefix(at_space ? space + 1 : width);
  }
  rows.push_back(text);
  return rows;
}

void print_local_notice(Console& console, std::string_view row) {
  const auto fits = static_cast<std::size_t>(layout_width(console.columns()) - 1);
  console.set_text_attr(kAttrLightRed);
  for (std::string_view part : rows_broken_at_spaces(row, fits)) write_row(console, part);
}

void print_narrow_window_notice(Console& console) {
  const auto columns = static_cast<std::size_t>(console.columns());
  if (columns >= kLeastLayoutColumns) return;
  for (std::string_view row : rows_broken_at_spaces("Ikkuna on liian kapea: rivit katkeavat.", columns))
    console.write_text("%s\r\n", std::string(row));
}

}  // namespace velmora
