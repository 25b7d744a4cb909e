/*
 * Finds the address that opens a typed line and strips it to leave what is said.
 */
#include "phrases/line_address.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr std::size_t kAddressScan = 10;

}  // namespace

// Characters other than digits and separators are skipped, not refused: "12: hei" gives length 3
// and node 12, and "moi: hei" gives length 4 and node 0.
std::optional<LineAddress> scan_line_address(std::string_view text) {
  std::int64_t node = 0;  // at most ten digits: no overflow
  const std::size_t end = std::min(text.size(), kAddressScan);
  for (std::size_t i = 0; i < end; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      node = node * 10 + (c - '0');
    } else if (c == '>' || c == ':') {
      if ((c == '>' && node == 0) || node > kMaxAddressNode) return std::nullopt;
      return LineAddress{i + 1, node, c};
    }
  }
  return std::nullopt;
}

// Leading spaces stay: "5> moi " becomes " moi".
std::string_view said_text(std::string_view text) {
  if (const std::optional<LineAddress> address = scan_line_address(text)) text.remove_prefix(address->length);
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

}  // namespace velmora
