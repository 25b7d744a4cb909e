/*
 * Formats an address as a tag: whispering to node 5 gives "  5> ".
 */
#include "room/address.h"

#include "text/decimal.h"

namespace velmora {

std::string address_tag(Address to) {
  return (to.node == 0 ? std::string(3, ' ') : right_aligned(to.node, 3)) + (to.whisper ? "> " : ": ");
}

}  // namespace velmora
