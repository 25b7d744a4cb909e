#include "text/text_format.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

TEST(FormatText, FillsArgumentsAsTheyStand) {
  const std::string percent_text = "100% %d %s";
  struct Case {
    std::string got;
    std::string want;
  };
  const Case cases[] = {
      {format_text("plain", {}), "plain"},
      {format_text("( %d) ", {7}), "( 7) "},
      {format_text("%d", {-2147483647 - 1}), "-2147483648"},
      {format_text("%s - TULI", {"Ville"}), "Ville - TULI"},
      // An argument's own % signs are text, never a format.
      {format_text("[%s]", {percent_text}), "[100% %d %s]"},
      {format_text("%d%%", {50}), "50%"},
      // Too few arguments: the missing ones give nothing.
      {format_text("a%sb%dc", {"x"}), "axbc"},
      {format_text("%s%s", {"", "y"}), "y"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(FormatText, CutsTheResultTo2047Bytes) {
  const std::string long_text(3000, 'x');
  EXPECT_EQ(format_text("%s", {long_text}), std::string(kMaxFormattedBytes, 'x'));
  // The cut counts the format's own text too.
  const std::string almost(kMaxFormattedBytes - 1, 'y');
  EXPECT_EQ(format_text("%s\r\n", {almost}), almost + "\r");
  EXPECT_EQ(format_text("%s", {almost}), almost);
}

TEST(FormatText, AppendsUncutToWhatIsThere) {
  const std::string long_text(3000, 'x');
  std::string out = "kept: ";
  append_format(out, "%s, %d%%", {long_text, -12});
  EXPECT_EQ(out, "kept: " + long_text + ", -12%");
}

}  // namespace
}  // namespace velmora
