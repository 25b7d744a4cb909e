/*
 * Turns templates and reply lines into finished messages by recursion. A text is walked piece by
 * piece: literals go to the output, while a name leads to the alias or to a random category line,
 * which is walked in turn one level deeper. One Expansion carries the output and the macro count
 * through a whole message, so its bounds hold across all branches together.
 */
#include "phrases/expand.h"

#include <utility>

#include "phrases/macro_walk.h"
#include "phrases/reply_category.h"
#include "phrases/wrap.h"

namespace velmora {
namespace {

struct Expansion {
  const PhraseDatabase& db;
  Random& random;
  std::string& out;
  std::string_view alias;
  int macros = 0;

  bool full() const { return out.size() >= kMaxMessage; }

  // The bounds every macro is held to; counts the macro when it is within them.
  bool within_bounds(int depth) { return !full() && depth <= kMaxMacroDepth && ++macros <= kMaxMacros; }

  // Cuts text to the room left. The subtraction cannot wrap, because out is cleared before an
  // expansion and grows only here.
  void append(std::string_view text) {
    const std::size_t room = kMaxMessage - out.size();
    out.append(text.substr(0, room));
  }

  void expand(std::string_view text, int depth) {
    walk_macros(
        text, [this](std::string_view literal) { append(literal); },
        [this, depth](std::string_view name) { macro(name, depth + 1); });
  }

  void macro(std::string_view name, int depth) {
    if (name == kAliasMacro) {
      if (within_bounds(depth)) append(alias);
      return;
    }
    if (is_reply_category(name)) return;  // reply categories answer the user; no macro reaches them
    const Category* category = find_category(db, name);
    if (category != nullptr) draw(*category, depth);
  }

  // Emptiness is checked first: it keeps n from being 0 in the modulo, and a category without
  // lines uses up none of the macro count.
  void draw(const Category& category, int depth) {
    if (category.lines.empty() || !within_bounds(depth)) return;
    const auto n = static_cast<int>(category.lines.size());
    expand(category.lines[static_cast<std::size_t>(random.next() % n)], depth);
  }
};

}  // namespace

void expand_template(std::string& out, std::string_view tmpl, const PhraseDatabase& db, Random& random,
                     std::string_view alias) {
  // Cleared before tmpl and alias are read, so neither may be a view into out.
  out.clear();
  Expansion{db, random, out, alias}.expand(tmpl, 0);
}

void expand_level_message(std::string& out, int level, const PhraseDatabase& db, Random& random) {
  expand_template(out, level_template(db, level), db, random);
}

void render_level_message(std::string& line, int level, const PhraseDatabase& db, Random& random,
                          int columns) {
  std::string message;
  expand_level_message(message, level, db, random);
  append_wrapped(line, std::move(message), columns);
}

void expand_reply(std::string& out, const Category& replies, std::string_view alias, const PhraseDatabase& db,
                  Random& random) {
  out.clear();
  // Enters at draw, past the refusal of reply categories in macro(); the chosen line counts as the
  // message's first macro.
  Expansion{db, random, out, alias}.draw(replies, 1);
}

void render_reply_message(std::string& line, const Category& replies, std::string_view alias,
                          const PhraseDatabase& db, Random& random, int columns) {
  std::string message;
  expand_reply(message, replies, alias, db, random);
  append_wrapped(line, std::move(message), columns);
}

}  // namespace velmora
