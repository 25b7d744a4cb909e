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

std::size_t FoldedNameHash::operator()(std::string_view name) const {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(fold_ascii(c))) * 1099511628211ULL;
  return static_cast<std::size_t>(hash);
}

bool FoldedNameEqual::operator()(std::string_view a, std::string_view b) const {
  return same_name(a, b);
}

void index_categories(PhraseDatabase& db) {
  db.first_by_name.clear();
  for (std::size_t i = 0; i < db.categories.size(); ++i)
    db.first_by_name.try_emplace(db.categories[i].name, i);
}

const Category* find_category(const PhraseDatabase& db, std::string_view name) {
  if (!db.first_by_name.empty()) {
    const auto found = db.first_by_name.find(name);
    return found == db.first_by_name.end() ? nullptr : &db.categories[found->second];
  }
  for (const Category& c : db.categories)
    if (same_name(c.name, name)) return &c;
  return nullptr;
}

const std::string& level_template(const PhraseDatabase& db, int level) {
  return db.categories.front().lines.at(static_cast<std::size_t>(level));
}

}  // namespace velmora
