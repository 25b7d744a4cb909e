#include "terminal/terminal_colours.h"

#include <gtest/gtest.h>

#include "terminal/pc_colours_test_support.h"

namespace velmora {
namespace {

TEST(PenOfAttr, WrittenOut) {
  const struct {
    int attr;
    Pen want;
  } cases[] = {
      {0x1E, {93, 44, false}},                           // bright brown (yellow) on blue
      {0x4F, {97, 41, false}},                           // white on red
      {0x70, {30, 47, false}},                           // black on grey
      {0x05, {35, 40, false}},                           // magenta on black
      {0x06, {33, 40, false}},                           // brown on black
      {0x23, {36, 42, false}},                           // cyan on green
      {0xE1, {34, 43, true}},                            // blinking blue on brown
      {0x07, {0, 0, false}},                             // grey on black: the terminal's own
      {0x87, {0, 0, true}},    {0x0F, {97, 40, false}},  // bright grey on black is a colour
  };
  for (const auto& c : cases) {
    const Pen got = pen_of_attr(c.attr, true);
    EXPECT_EQ(got, c.want) << std::hex << c.attr << ": fg " << std::dec << int{got.fg} << " bg "
                           << int{got.bg} << " blink " << got.blink;
  }
}

TEST(PenOfAttr, EveryAttributeAsTheColourTable) {
  for (int attr = 0; attr < 256; ++attr) {
    const Pen got = pen_of_attr(attr, true);
    const Pen want = test::expected_pen(attr, true);
    EXPECT_EQ(got, want) << std::hex << attr << std::dec << " (" << test::kPcColours[attr & 7].name << " on "
                         << test::kPcColours[(attr >> 4) & 7].name << "): fg " << int{got.fg} << " bg "
                         << int{got.bg} << ", wants fg " << int{want.fg} << " bg " << int{want.bg};
    EXPECT_EQ(pen_of_attr(attr, false), Pen{}) << "without colour, " << attr;
  }
}

}  // namespace
}  // namespace velmora
