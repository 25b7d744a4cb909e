#include "room/local_notice.h"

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

void print_local_notice(Console& console, std::string_view row) {
  const auto fits = static_cast<std::size_t>(layout_width(console.columns()) - 1);
  console.set_text_attr(kAttrLightRed);
  while (row.size() > fits) {
    const std::size_t space = row.rfind(' ', fits);
    const bool at_space = space != std::string_view::npos && space > 0;
    write_row(console, row.substr(0, at_space ? space : fits));
    row.remove_prefix(at_space ? space + 1 : fits);
  }
  write_row(console, row);
}

}  // namespace velmora
