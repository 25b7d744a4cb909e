// Category names looked up as expansion looks them up, in one flat table built once for a whole check.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "phrases/phrase_database.h"

namespace velmora {

inline constexpr int kNoCategory = -1;

class NameTable {
 public:
  explicit NameTable(std::span<const Category> categories);

  // The first category in file order whose name equals name, letter case ignored for A-Z only;
  // kNoCategory if none.
  int find(std::string_view name) const;

  // Per category, the first category of its name: itself, unless an earlier one hides it.
  const std::vector<int>& first_of_names() const { return first_of_name_; }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t category_plus_one = 0;  // 0 for an empty slot
  };

  std::span<const Category> categories_;
  std::vector<Slot> slots_;  // open addressing, a power of two at most half full
  std::vector<int> first_of_name_;
};

}  // namespace velmora
