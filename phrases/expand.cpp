#include "phrases/expand.h"

#include "phrases/wrap.h"

namespace velmora {
namespace {

struct Expansion {
  const PhraseDatabase& db;
  Random& random;
  std::string& out;
  int macros = 0;

  bool full() const { return out.size() >= kMaxMessage; }

  void append(std::string_view text) {
    const std::size_t room = kMaxMessage - out.size();
    out.append(text.substr(0, room));
  }

  void expand(std::string_view text, int depth) {
    std::size_t i = 0;
    while (i < text.size() && !full()) {
      const std::size_t at = text.find('@', i);
      if (at == std::string_view::npos) {
        append(text.substr(i));
        return;
      }
      append(text.substr(i, at - i));
      const std::size_t close = text.find('@', at + 1);
      if (close == std::string_view::npos) {
        append(text.substr(at));
        return;
      }
      macro(text.substr(at + 1, close - at - 1), depth + 1);
      i = close + 1;
    }
  }

  void macro(std::string_view name, int depth) {
    if (full() || depth > kMaxMacroDepth) return;
    const Category* category = find_category(db, name);
    if (category == nullptr || category->lines.empty()) return;
    if (++macros > kMaxMacros) return;
    const auto n = static_cast<int>(category->lines.size());
    expand(category->lines[static_cast<std::size_t>(random.next() % n)], depth);
  }
};

}  // namespace

void expand_template(std::string& out, std::string_view tmpl, const PhraseDatabase& db, Random& random) {
  out.clear();
  Expansion{db, random, out}.expand(tmpl, 0);
}

void render_level_message(std::string& line, int level, const PhraseDatabase& db, Random& random) {
  std::string message;
  expand_template(message, level_template(db, level), db, random);
  wrap_message(message);
  line += message;
}

}  // namespace velmora
