// The phrase database: the categories of the phrase data file, in file order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

// Category 0 holds the templates of the chat levels 0-9, one line each.
inline constexpr int kLevelTemplates = 10;

struct Category {
  std::string name;             // the header's text before its first "=", exactly as written
  std::int32_t line_count = 0;  // the number from the header
  std::vector<std::string> lines;
  int header_line = 0;            // physical line of the header in the file, from 1
  std::vector<int> line_numbers;  // physical line of each phrase line
};

// Hashing and comparing names with the letter case of A-Z ignored, for lookups by std::string_view.
struct FoldedNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const;
};
struct FoldedNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

struct PhraseDatabase {
  std::int32_t count = 0;  // from the count line
  std::vector<Category> categories;
  // Name -> index of the first category of that name, so that a lookup costs the same however many
  // categories there are. Filled by index_categories; a database built without it is searched in order.
  std::unordered_map<std::string, std::size_t, FoldedNameHash, FoldedNameEqual> first_by_name = {};
};

// Fills first_by_name from the categories; call it once they are all in place.
void index_categories(PhraseDatabase& db);

// The first category whose name equals name, letter case ignored for A-Z only; nullptr if none.
const Category* find_category(const PhraseDatabase& db, std::string_view name);

// Line `level` of category 0: the template of that chat level.
const std::string& level_template(const PhraseDatabase& db, int level);

}  // namespace velmora
