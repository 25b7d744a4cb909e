/*
 * Tries an entered line as a quit word, then as the alias command, then as text with or without an
 * address, and stops at the first that fits. The order decides: "=5>moi" sets the alias "5>moi"
 * and addresses nobody. The caller's `text`, `alias` and `current` are changed in place, and the
 * result tells what happened.
 */
#include "room/submit_line.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "console/colours.h"
#include "phrases/line_address.h"
#include "phrases/line_layout.h"
#include "room/alias_address.h"
#include "room/input_line.h"
#include "room/roster.h"
#include "room/transcript.h"
#include "text/ascii_case.h"

namespace velmora {
namespace {

// A new alias fits the alias field, so the head keeps its columns.
inline constexpr std::size_t kMaxNewAlias = kAliasColumns;

bool is_quit_word(std::string_view text) {
  static constexpr std::array<std::string_view, 4> kQuitWords = {"lopeta", "q", "quit", "exit"};
  for (std::string_view word : kQuitWords)
    if (equals_ignoring_ascii_case(text, word)) return true;
  return false;
}

// An address by the alias of a present user first, so that "Pepe2> hei" goes to Pepe2, then by node.
std::optional<LineAddress> scan_address(std::string_view text, const Room& room) {
  if (std::optional<LineAddress> address = scan_alias_address(text, present_aliases(room))) return address;
  return scan_line_address(text);
}

}  // namespace

Submitted submit_line(Console& console, const Room& room, std::string& text, std::string& alias,
                      Address& current) {
  if (is_quit_word(text)) return {.quit = true};

  if (!text.empty() && (text.front() == '@' || text.front() == '=')) {
    const std::string_view rest = std::string_view(text).substr(1);
    // With no space find gives npos, and the minimum is then the field's width: "=abcdefghijk"
    // becomes "abcdefgh".
    alias = rest.substr(0, std::min(rest.find(' '), kMaxNewAlias));
    return {.alias_changed = true};
  }

  // A copy, so that an address with text after it holds for that line alone.
  Address to = current;
  bool addressed = false;
  if (const std::optional<LineAddress> address = scan_address(text, room)) {
    text.erase(0, address->length);
    to = {address->node, address->separator == '>'};
    addressed = true;
  }
  // For a line of spaces npos + 1 wraps to 0, and the whole text goes.
  text.erase(text.find_last_not_of(' ') + 1);

  if (text.empty()) {
    current = to;
    return {.address_set = addressed};
  }
  console.set_text_attr(kAttrLightCyan);
  clear_row(console);
  echo_user_line(console, kLocalUser, alias, address_tag(to), text);
  return {.sent = to};
}

}  // namespace velmora
