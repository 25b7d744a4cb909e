#include "phrases/phrase_database.h"

#include <stdexcept>

#include "text/ascii_case.h"

namespace velmora {

std::string_view PhraseLines::at(std::size_t k) const {
  if (k >= lines_.size()) throw std::out_of_range("no phrase line " + std::to_string(k));
  return (*this)[k];
}

std::size_t PhraseDatabase::FoldedNameHash::operator()(std::string_view name) const {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(to_upper_ascii(c))) * 1099511628211ULL;
  return static_cast<std::size_t>(hash);
}

bool PhraseDatabase::FoldedNameEqual::operator()(std::string_view a, std::string_view b) const {
  return equals_ignoring_ascii_case(a, b);
}

PhraseDatabase::PhraseDatabase(ByteBlock text, std::int32_t category_count,
                               std::vector<Category> in_file_order, LargeVector<LineSpan> lines,
                               LargeVector<int> line_numbers)
    : count(category_count),
      categories(in_file_order.data(), in_file_order.size()),  // moving the vector keeps its elements
      text_(std::move(text)),
      categories_(std::move(in_file_order)),
      lines_(std::move(lines)),
      line_numbers_(std::move(line_numbers)) {
  first_by_name_.reserve(categories_.size());
  for (const Category& category : categories_) first_by_name_.try_emplace(category.name, &category);
}

const Category* find_category(const PhraseDatabase& db, std::string_view name) {
  const auto found = db.first_by_name_.find(name);
  return found == db.first_by_name_.end() ? nullptr : found->second;
}

std::string_view level_template(const PhraseDatabase& db, int level) {
  return db.categories.front().lines.at(static_cast<std::size_t>(level));
}

}  // namespace velmora
