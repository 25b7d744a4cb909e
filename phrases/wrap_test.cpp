/*
 * Checks in-place wrapping, first at the default 80 columns, then at other widths, and last by
 * taking a wrapped text apart again. The tables compare whole results exactly, with each break
 * spelled out through one shared constant. The last test strips every break and indent and joins
 * the rows, which shows that wrapping only inserts and neither drops nor reorders a character.
 */
#include "phrases/wrap.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

const std::string kBreak = "\r\n" + std::string(17, ' ');

std::string xs(std::size_t n) {
  return std::string(n, 'x');
}

struct WrapCase {
  const char* name;
  std::string text;
  std::string want;
};

TEST(WrapMessage, BreaksAtTheLastSpaceOrAfterThe62ndCharacter) {
  const std::string at_40 = xs(40) + " " + xs(22);  // 63 characters
  // In the "sana " case the first break goes in at index 4 and the moved space opens the next row.
  // The second search finds just that space, at the row's start, so the row is cut after 62
  // characters (the space and 61 x) and 9 are left.
  const WrapCase cases[] = {
      {"empty", "", ""},
      {"62 characters stay whole", xs(30) + " " + xs(31), xs(30) + " " + xs(31)},
      {"63 with the only space at 40: the space starts the next row", at_40, xs(40) + kBreak + " " + xs(22)},
      {"no space in the first 62: cut after the 62nd", xs(63), xs(62) + kBreak + "x"},
      {"a space at 62 is beyond the row", xs(62) + " ", xs(62) + kBreak + " "},
      {"a space at 61 is the last place to break", xs(61) + " " + xs(5), xs(61) + kBreak + " " + xs(5)},
      {"a tab is no break position", xs(40) + "\t" + xs(22), xs(40) + "\t" + xs(21) + kBreak + "x"},
      {"the last of several spaces", "aa bb cc " + xs(60), "aa bb cc" + kBreak + " " + xs(60)},
      {"only space at position 0: cut after the 62nd", " " + xs(70), " " + xs(61) + kBreak + xs(9)},
      {"a moved space followed by a long word makes no endless loop", "sana " + xs(70),
       "sana" + kBreak + " " + xs(61) + kBreak + xs(9)},
      {"493 characters without a space make eight rows", xs(493),
       xs(62) + kBreak + xs(62) + kBreak + xs(62) + kBreak + xs(62) + kBreak + xs(62) + kBreak + xs(62) +
           kBreak + xs(62) + kBreak + xs(59)},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Wrapping changes its argument, so it gets a copy and the table entry stays as given.
    std::string text = c.text;
    wrap_message(text);
    EXPECT_EQ(text, c.want);
  }
}

TEST(WrapMessage, ANarrowerWindowWrapsAtItsMessageWidth) {
  struct Case {
    int columns;
    std::string text, want;
  };
  // The rows expected are 62 at 120 columns, 42 at 60 and 22 at 20: a window wider than 80 gains
  // nothing, and a very narrow one still gets 22. The 24-character text breaks at index 19, its
  // last space.
  const Case cases[] = {
      {120, xs(62), xs(62)},
      {120, xs(63), xs(62) + kBreak + "x"},
      {60, xs(42), xs(42)},
      {60, xs(43), xs(42) + kBreak + "x"},
      {40, "aaaa bbbb cccc dddd eeee", "aaaa bbbb cccc dddd" + kBreak + " eeee"},
      {39, "aaaa bbbb cccc dddd eeee", "aaaa bbbb cccc dddd" + kBreak + " eeee"},
      {20, xs(45), xs(22) + kBreak + xs(22) + kBreak + "x"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    wrap_message(text, c.columns);
    EXPECT_EQ(text, c.want) << c.columns << ": " << c.text;
  }
}

TEST(WrapMessage, LongMessageOfWordsKeepsEveryCharacterAndTheColumn) {
  std::string text;
  while (text.size() < 493) text += "moi kaikki taalla kanavalla, mita kuuluu tanaan? ";
  // The phrase has 49 characters, so the loop stops at 539 and this cuts the last copy short. No
  // word is longer than 10 characters, so every full row has a space to break at.
  text.resize(493);
  std::string wrapped = text;
  wrap_message(wrapped);

  std::string joined;
  std::size_t start = 0;
  for (int row = 0;; ++row) {
    const std::size_t end = wrapped.find("\r\n", start);
    std::string part = wrapped.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (row > 0) {
      // The indent must be proved before it is erased, or the erase could take message text with
      // it.
      ASSERT_EQ(part.substr(0, 17), std::string(17, ' '));
      part.erase(0, 17);
      EXPECT_EQ(part.front(), ' ') << "a row after a break at a space starts with that space";
    }
    EXPECT_LE(part.size(), kMessageWidth);
    joined += part;
    // The last row has no CR LF after it, so it is checked and joined before the loop ends.
    if (end == std::string::npos) break;
    start = end + 2;
  }
  EXPECT_EQ(joined, text);
}

}  // namespace
}  // namespace velmora
