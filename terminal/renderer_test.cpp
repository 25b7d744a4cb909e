/*
 * Checks the exact bytes a renderer sends for small changes to a 25-row screen. Most tests start
 * from a fixture whose first frame is already sent and dropped, so each later frame holds only the
 * difference from it. Frames depend on the ones before, so the order of calls within a test
 * matters.
 */
#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora {
namespace {

struct Drawn {
  Screen screen{25, 7};
  Renderer renderer;
  explicit Drawn(RenderOptions options = {}) : renderer(options) {
    screen.clear();
    screen.set_attr(10);
    screen.write("(  3) Kalle    : moi\r\n");
    screen.set_attr(11);
    screen.write("(101)TK   : ");
    // Uses up the first frame, which would otherwise put its setup bytes into what the tests
    // compare.
    renderer.frame(screen, true, false);
  }
  std::string frame(bool cursor_shown = true, bool bell = false) {
    return renderer.frame(screen, cursor_shown, bell);
  }
};

TEST(Renderer, NothingVisibleChangedSendsNothing) {
  Drawn d;
  EXPECT_EQ(d.frame(), "");
  d.screen.set_attr(12);
  EXPECT_EQ(d.frame(), "") << "an attribute alone shows nothing";
  d.screen.move_cursor(1, 2);
  d.screen.set_attr(11);
  d.screen.write("(101)TK   : ");
  EXPECT_EQ(d.frame(), "") << "the same cells drawn again";
  d.screen.set_attr(0x1A);
  // 79 blanks, not 80, keep the cursor on this row. The prompt then covers columns 1 to 12 again,
  // so 13 to 79 stay blue.
  d.screen.write("\r" + std::string(79, ' '));
  d.screen.set_attr(11);
  d.screen.write("\r(101)TK   : ");
  EXPECT_NE(d.frame(), "") << "the blanks after the input line now have a blue background";
  EXPECT_EQ(d.frame(), "");
}

TEST(Renderer, CursorShapeIsSentOnlyWhenItChanges) {
  Drawn d;
  EXPECT_EQ(d.frame(false), "\x1b[?25l");
  EXPECT_EQ(d.frame(false), "");
  EXPECT_EQ(d.frame(true), "\x1b[?25h");
}

TEST(Renderer, AtMostOneBell) {
  Drawn d;
  d.screen.write("\a\a\a");
  // Three rings and the requested bell merge into one; the empty frame after it shows the count
  // was taken.
  EXPECT_EQ(d.frame(true, true), "\a");
  EXPECT_EQ(d.frame(), "");
  EXPECT_EQ(d.frame(true, true), "\a") << "a tone started";
}

TEST(Renderer, WithoutColourNoColourSequences) {
  RenderOptions plain;
  plain.colour = false;
  Drawn d(plain);
  // With colour this would be 97 on 41.
  d.screen.set_attr(0x4F);
  d.screen.write("punainen");
  const std::string bytes = d.frame();
  EXPECT_NE(bytes.find("punainen"), std::string::npos);
  for (const char* colour : {"[3", "[4", "[9", ";3", ";4", ";9", "[5", ";5"})
    EXPECT_EQ(bytes.find(colour), std::string::npos) << colour;
}

TEST(Renderer, GlyphsAsUtf8OrQuestionMarks) {
  for (const bool utf8 : {true, false}) {
    RenderOptions options;
    options.utf8 = utf8;
    Drawn d(options);
    d.screen.write("\x84\x01\x1b\x7f");
    std::string bytes = d.frame();
    EXPECT_NE(bytes.find(utf8 ? "ä☺←⌂" : "????"), std::string::npos) << utf8;
    // No byte of the data reaches the terminal as a control code: the only ones sent are ours.
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\x1b'), bytes.end());
    // UTF-8 bytes are negative where char is signed, so c >= 0 keeps them from counting as control
    // codes.
    EXPECT_EQ(std::count_if(bytes.begin(), bytes.end(), [](char c) { return c >= 0 && c < 32; }), 0) << utf8;
  }
}

TEST(Renderer, ExitBytesForAnUntouchedTerminal) {
  Renderer renderer{RenderOptions{}};
  Screen screen(25, 7);
  EXPECT_EQ(renderer.frame(screen, true, false), "");
  EXPECT_EQ(renderer.exit_bytes(), "");
  screen.write("x");
  EXPECT_NE(renderer.frame(screen, true, false), "");
  // The x is on row 1, so the cursor goes home, then CR LF takes it to the clean row below.
  EXPECT_EQ(renderer.exit_bytes(), "\x1b[m\x1b[H\r\n\x1b[?7h\x1b[?25h");
}

}  // namespace
}  // namespace velmora
