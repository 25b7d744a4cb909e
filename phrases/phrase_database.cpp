#include "phrases/phrase_database.h"

namespace velmora {
namespace {

char fold_ascii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold_ascii(a[i]) != fold_ascii(b[i])) return false;
  return true;
}

}  // namespace

const Category* find_category(const PhraseDatabase& db, std::string_view name) {
  for (const Category& c : db.categories)
    if (same_name(c.name, name)) return &c;
  return nullptr;
}

const std::string& level_template(const PhraseDatabase& db, int level) {
  return db.categories.front().lines.at(static_cast<std::size_t>(level));
}

}  // namespace velmora
