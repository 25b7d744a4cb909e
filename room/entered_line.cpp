/*
 * Carries one line from the local user through to its notices. run_command gets the first look; a
 * line it doesn't take goes to submit_line, whose result decides which notices are printed and is
 * returned unchanged.
 */
#include "room/entered_line.h"

#include "room/commands.h"
#include "room/local_notice.h"
#include "room/roster.h"
#include "text/text_format.h"

namespace velmora {
namespace {

// Everybody, the local user's own node and a present user's node hold somebody.
bool holds_nobody(const Room& room, Address to) {
  return to.node != 0 && to.node != kLocalUser + 1 && !present_user_of(room, to.node);
}

}  // namespace

Submitted take_entered_line(Console& console, const Room& room, std::string& text, std::string& alias,
                            Address& current) {
  // The empty result tells the caller that nothing was sent and neither alias nor address changed.
  if (run_command(console, room, text)) return {};
  const Submitted submitted = submit_line(console, room, text, alias, current);
  if (submitted.alias_changed) {
    print_local_notice(console, alias.empty() ? std::string("Aliaksesi on nyt tyhj\x84.")
                                              : format_text("Aliaksesi on nyt %s.", {alias}));
  }
  // A newly set address wins over a sent one; with neither, no node is looked up.
  const std::optional<Address> to = submitted.address_set ? std::optional<Address>(current) : submitted.sent;
  if (to && holds_nobody(room, *to))
    print_local_notice(console,
                       format_text("Solmussa %d ei ole ket\x84\x84n.", {static_cast<int>(to->node)}));
  return submitted;
}

}  // namespace velmora
