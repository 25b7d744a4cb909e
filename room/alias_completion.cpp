#include "room/alias_completion.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "room/alias_address.h"
#include "text/cp437_case.h"

namespace velmora {
namespace {

// The present users, in order of arrival, whose alias begins with `typed`; of two with one alias the
// first, since Tab would show the same text again for the second.
std::vector<PresentAlias> users_completing(const Room& room, std::string_view typed) {
  std::vector<PresentAlias> users;
  for (const PresentAlias& user : present_aliases(room)) {
    if (!starts_with_ignoring_cp437_case(user.alias, typed)) continue;
    if (std::none_of(users.begin(), users.end(),
                     [&](const PresentAlias& u) { return u.alias == user.alias; }))
      users.push_back(user);
  }
  return users;
}

// The user after `shown` among `users`; none after the last (the word as typed comes back), and the
// first after none or after a user no longer among them.
std::optional<PresentAlias> next_user(const std::vector<PresentAlias>& users,
                                      std::optional<std::int64_t> shown) {
  if (!shown) return users.front();
  for (std::size_t i = 0; i < users.size(); ++i)
    if (users[i].node == *shown) return i + 1 < users.size() ? std::optional(users[i + 1]) : std::nullopt;
  return users.front();
}

}  // namespace

void complete_alias(InputLine& line, const Room& room, std::optional<AliasCompletion>& cycle) {
  if (!cycle) {
    std::size_t start = line.cursor;
    while (start > 0 && line.text[start - 1] != ' ') --start;
    if (start == line.cursor) return;
    cycle = AliasCompletion{line.text.substr(start, line.cursor - start), start, std::nullopt};
  }
  const std::vector<PresentAlias> users = users_completing(room, cycle->typed);
  if (users.empty()) {
    cycle.reset();
    return;
  }
  const std::optional<PresentAlias> user = next_user(users, cycle->shown);
  std::string completed = cycle->typed;
  if (user) {
    completed = user->alias;
    completed += cycle->start == 0 ? ": " : " ";
  }
  std::string text = line.text;
  text.replace(cycle->start, line.cursor - cycle->start, completed);
  if (text.size() > kMaxInputLine) return;  // refused as a typed character is when the line is full
  line.text = std::move(text);
  line.cursor = cycle->start + completed.size();
  cycle->shown = user ? std::optional(user->node) : std::nullopt;
}

}  // namespace velmora
