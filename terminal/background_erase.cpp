#include "terminal/background_erase.h"

#include <algorithm>
#include <array>

namespace velmora {
namespace {

// Terminal descriptions with bce. xterm-color and xterm-mono are older xterms without it.
constexpr std::array<std::string_view, 13> kWithBce = {
    "xterm",
    "xterm-256color",
    "xterm-16color",
    "xterm-88color",
    "xterm-new",
    "xterm-direct",
    "xterm-vt220",
    "linux",
    "rxvt",
    "rxvt-256color",
    "rxvt-16color",
    "rxvt-unicode",
    "rxvt-unicode-256color",
};

}  // namespace

bool has_background_colour_erase(std::string_view term) {
  return std::find(kWithBce.begin(), kWithBce.end(), term) != kWithBce.end();
}

}  // namespace velmora
