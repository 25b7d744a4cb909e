#include "check/reply_findings.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "phrases/reply_category.h"
#include "text/cp437_case.h"

namespace velmora {
namespace {

// Where a trigger stands: its category and its place among the category's triggers.
struct TriggerAt {
  int category = 0;
  int index = 0;
};

// The triggers of the reply categories met so far, the first of each text kept: whole words and
// prefixes (without their "*") apart, letter case folded as matching folds it.
class TakenTriggers {
 public:
  // The earlier trigger that matches every word `trigger` matches, if any.
  const TriggerAt* taking(std::string_view trigger) const {
    const bool prefix = is_prefix_trigger(trigger);
    const std::string text = to_upper_cp437(prefix ? trigger.substr(0, trigger.size() - 1) : trigger);
    if (!prefix)
      if (const auto word = words_.find(text); word != words_.end()) return &word->second;
    // A prefix takes whatever begins with it: a word, or a longer prefix.
    for (std::size_t n = 0; n <= text.size(); ++n)
      if (const auto at = prefixes_.find(text.substr(0, n)); at != prefixes_.end()) return &at->second;
    return nullptr;
  }

  void add(std::string_view trigger, TriggerAt at) {
    if (is_prefix_trigger(trigger))
      prefixes_.try_emplace(to_upper_cp437(trigger.substr(0, trigger.size() - 1)), at);
    else
      words_.try_emplace(to_upper_cp437(trigger), at);
  }

 private:
  std::unordered_map<std::string, TriggerAt> words_, prefixes_;
};

// Whether a trigger can match a word of a line, a run of letters and digits: not when it holds any
// other character (a "*" before its end among them).
bool matches_some_word(std::string_view trigger) {
  const std::string_view letters =
      is_prefix_trigger(trigger) ? trigger.substr(0, trigger.size() - 1) : trigger;
  return std::all_of(letters.begin(), letters.end(), is_cp437_letter_or_digit);
}

}  // namespace

void check_reply_categories(const PhraseDatabase& db, const CategoryGraph& graph, Findings& out) {
  // The fallbacks answer apart from the others, so each kind is taken only by its own.
  TakenTriggers by_words, by_fallbacks;
  for (std::size_t c = 0; c < db.categories.size(); ++c) {
    if (!graph.reply[c] || graph.first_of_name[c] != static_cast<int>(c)) continue;
    if (is_whisper_category(db.categories[c].name)) continue;  // the room's whispers: no triggers to have
    const Category& category = db.categories[c];
    const std::vector<std::string_view> triggers = reply_triggers(category.name);
    const int line = category.header_line;
    if (triggers.empty()) {
      out.push_back({.line = line, .kind = FindingKind::kNoTriggers, .category = static_cast<int>(c)});
      continue;
    }
    TakenTriggers& taken = is_fallback_reply(category.name) ? by_fallbacks : by_words;
    for (std::string_view trigger : triggers) {
      if (!matches_some_word(trigger)) {
        out.push_back({.line = line, .kind = FindingKind::kUnmatchableTrigger, .name = trigger});
      } else if (const TriggerAt* at = taken.taking(trigger)) {
        out.push_back({.line = line,
                       .kind = FindingKind::kTakenTrigger,
                       .category = at->category,
                       .number = at->index,
                       .name = trigger});
      }
    }
    // A trigger that matches nothing takes nothing from later ones.
    for (std::size_t k = 0; k < triggers.size(); ++k)
      if (matches_some_word(triggers[k])) taken.add(triggers[k], {static_cast<int>(c), static_cast<int>(k)});
  }
}

std::vector<bool> never_answering(const PhraseDatabase& db, const CategoryGraph& graph) {
  Findings found;
  check_reply_categories(db, graph, found);
  // The findings come category by category, each at its header's line.
  std::vector<bool> never(db.categories.size(), false);
  std::size_t f = 0;
  for (std::size_t c = 0; c < db.categories.size() && f < found.size(); ++c) {
    const Category& category = db.categories[c];
    std::size_t dead = 0;  // triggers taken by earlier ones or matching nothing
    for (; f < found.size() && found[f].line == category.header_line; ++f) {
      if (found[f].kind == FindingKind::kNoTriggers) never[c] = true;
      dead +=
          found[f].kind == FindingKind::kTakenTrigger || found[f].kind == FindingKind::kUnmatchableTrigger;
    }
    if (dead > 0 && dead == reply_triggers(category.name).size()) never[c] = true;
  }
  return never;
}

std::string_view taking_trigger(const PhraseDatabase& db, const Finding& finding) {
  const Category& category = db.categories[static_cast<std::size_t>(finding.category)];
  return reply_triggers(category.name)[static_cast<std::size_t>(finding.number)];
}

}  // namespace velmora
