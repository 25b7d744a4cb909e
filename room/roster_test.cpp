/*
 * Checks the built-in roster against fixed limits and a separate list of base levels, then checks
 * how an offset turns those levels into current ones. Both tests index the list and the roster by
 * the same user number, so reordering either one breaks them.
 */
#include "room/roster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

#include "room/levels.h"

namespace velmora {
namespace {

// Ten users to a row, by roster index: the last number of the second row is user 19's 9.
constexpr std::array<int, kRosterSize> kBaseLevels = {
    4, 3, 5, 3, 6, 8, 2, 4, 2, 1,  //
    0, 6, 5, 2, 4, 3, 6, 2, 0, 9,  //
    0, 3, 5, 4, 4, 7, 8, 5, 3, 7,  //
    4, 5, 2, 3, 4, 7, 2, 2, 1, 0,  //
    8, 8, 7, 7, 6, 4, 3, 6, 7, 8,
};

TEST(Roster, EntriesKeepTheirLimitsAndBaseLevels) {
  int with_letters_beyond_ascii = 0;
  for (int i = 0; i < kRosterSize; ++i) {
    const RosterEntry& e = kRoster[static_cast<std::size_t>(i)];
    EXPECT_EQ(e.base_level, kBaseLevels[static_cast<std::size_t>(i)]) << i;
    EXPECT_GE(std::strlen(e.full_name), 1u) << i;
    EXPECT_LE(std::strlen(e.full_name), 18u) << i;
    EXPECT_GE(std::strlen(e.alias), 1u) << i;
    EXPECT_LE(std::strlen(e.alias), 8u) << i;
    // Counts names, not letters; the check after the loop fails if no name holds either byte.
    if (std::strpbrk(e.full_name, "\x84\x94") != nullptr) ++with_letters_beyond_ascii;
    // Only the letters a name may hold: no control byte or stray escape.
    for (const char* p = e.full_name; *p != '\0'; ++p) {
      // Plain char may be signed: 0x84 would then be negative, never equal 0x84, and be invalid
      // input for std::isalpha.
      const auto c = static_cast<unsigned char>(*p);
      EXPECT_TRUE(c == ' ' || std::isalpha(c) || c == 0x84 || c == 0x94) << i << ": " << int{c};
    }
  }
  EXPECT_GT(with_letters_beyond_ascii, 0);
}

// One expected level for each of three base levels: the lowest, the highest and one near the top.
// Offset 2 turns 0 into 2, while 8 and 9 both stop at 9.
struct OffsetCase {
  std::int32_t offset;
  int level_of_base_0, level_of_base_8, level_of_base_9;
};

TEST(Roster, LevelOffsetClampsEveryLevel) {
  const OffsetCase cases[] = {
      {-250, 0, 0, 0},
      {-10, 0, 0, 0},
      {0, 0, 8, 9},
      {2, 2, 9, 9},
      {10, 9, 9, 9},
      {250, 9, 9, 9},
      {std::numeric_limits<std::int32_t>::max(), 9, 9, 9},
      {std::numeric_limits<std::int32_t>::min(), 0, 0, 0},
  };
  for (const OffsetCase& c : cases) {
    Levels levels;
    apply_level_offset(levels, c.offset);
    // Users 10, 5 and 19 have base levels 0, 8 and 9.
    EXPECT_EQ(levels.current[10], c.level_of_base_0) << c.offset;
    EXPECT_EQ(levels.current[5], c.level_of_base_8) << c.offset;
    EXPECT_EQ(levels.current[19], c.level_of_base_9) << c.offset;
    for (int i = 0; i < kRosterSize; ++i) {
      // The sum is taken in 64 bits, since the largest 32-bit offset plus a positive level would
      // overflow an int.
      const std::int64_t want = std::clamp<std::int64_t>(std::int64_t{kBaseLevels[i]} + c.offset, 0, 9);
      EXPECT_EQ(levels.current[static_cast<std::size_t>(i)], want) << c.offset << " user " << i;
    }
  }
}

}  // namespace
}  // namespace velmora
