// The phrase database: the categories of the phrase data file, in file order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct Category {
  std::string name;             // the header's text before its first "=", exactly as written
  std::int32_t line_count = 0;  // the number from the header
  std::vector<std::string> lines;
  int header_line = 0;            // physical line of the header in the file, from 1
  std::vector<int> line_numbers;  // physical line of each phrase line
};

struct PhraseDatabase {
  std::int32_t count = 0;  // from the count line
  std::vector<Category> categories;
};

// The first category whose name equals name, letter case ignored for A-Z only; nullptr if none.
const Category* find_category(const PhraseDatabase& db, std::string_view name);

// Line `level` of category 0: the template of that chat level.
const std::string& level_template(const PhraseDatabase& db, int level);

}  // namespace velmora
