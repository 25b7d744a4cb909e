#include "phrases/phrase_database.h"

#include "text/ascii_case.h"

namespace velmora {

std::size_t FoldedNameHash::operator()(std::string_view name) const {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(to_upper_ascii(c))) * 1099511628211ULL;
  return static_cast<std::size_t>(hash);
}

bool FoldedNameEqual::operator()(std::string_view a, std::string_view b) const {
  return equals_ignoring_ascii_case(a, b);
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
    if (equals_ignoring_ascii_case(c.name, name)) return &c;
  return nullptr;
}

const std::string& level_template(const PhraseDatabase& db, int level) {
  return db.categories.front().lines.at(static_cast<std::size_t>(level));
}

}  // namespace velmora
