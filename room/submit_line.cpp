#include "room/submit_line.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "console/colours.h"
#include "console/layout.h"
#include "room/input_line.h"
#include "room/roster.h"
#include "room/transcript.h"
#include "text/ascii_case.h"

namespace velmora {
namespace {

inline constexpr std::size_t kAddressScan = 10;
// A new alias fits the alias field, so the head keeps its columns.
inline constexpr std::size_t kMaxNewAlias = kAliasColumns;
// The largest node number whose tag fits the current address tag: 7 digits and "> ".
inline constexpr std::int64_t kMaxAddressNode = 9'999'999;

bool is_quit_word(std::string_view text) {
  static constexpr std::array<std::string_view, 4> kQuitWords = {"lopeta", "q", "quit", "exit"};
  for (std::string_view word : kQuitWords)
    if (equals_ignoring_ascii_case(text, word)) return true;
  return false;
}

struct ScannedAddress {
  std::size_t length;  // characters up to and including the separator
  Address to;
};

// The digits among the first ten characters make the node number; the first ">" or ":" among them
// ends the address. Without a separator, or for ">" after no number, the line carries no address.
std::optional<ScannedAddress> scan_address(std::string_view text) {
  std::int64_t node = 0;  // at most ten digits: no overflow
  const std::size_t end = std::min(text.size(), kAddressScan);
  for (std::size_t i = 0; i < end; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      node = node * 10 + (c - '0');
    } else if (c == '>' || c == ':') {
      if ((c == '>' && node == 0) || node > kMaxAddressNode) return std::nullopt;
      return ScannedAddress{i + 1, {node, c == '>'}};
    }
  }
  return std::nullopt;
}

}  // namespace

Submitted submit_line(Console& console, std::string& text, std::string& alias, Address& current) {
  if (is_quit_word(text)) return {true, std::nullopt};

  if (!text.empty() && (text.front() == '@' || text.front() == '=')) {
    const std::string_view rest = std::string_view(text).substr(1);
    alias = rest.substr(0, std::min(rest.find(' '), kMaxNewAlias));
    return {};
  }

  Address to = current;
  if (const std::optional<ScannedAddress> address = scan_address(text)) {
    text.erase(0, address->length);
    to = address->to;
  }
  text.erase(text.find_last_not_of(' ') + 1);

  if (text.empty()) {
    current = to;
    return {};
  }
  console.set_text_attr(kAttrLightCyan);
  clear_row(console);
  echo_user_line(console, kLocalUser, alias, address_tag(to), text);
  return {false, to};
}

}  // namespace velmora
