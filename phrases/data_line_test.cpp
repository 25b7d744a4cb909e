#include "phrases/data_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/random.h"

namespace velmora {
namespace {

struct Line {
  std::string text;
  bool holds_nul = false;
  bool operator==(const Line&) const = default;
};

// Text mode read one byte at a time: LF ends a line, a CR is dropped unless it follows a dropped CR.
std::vector<Line> lines_byte_by_byte(const std::string& text) {
  std::vector<Line> lines;
  Line line;
  bool previous_dropped = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\n') {
      lines.push_back(line);
      line = {};
      previous_dropped = false;
      continue;
    }
    line.holds_nul = line.holds_nul || c == '\0';
    if (c == '\r' && !previous_dropped) {
      previous_dropped = true;
      continue;
    }
    line.text += c;
    previous_dropped = false;
  }
  if (!text.empty() && text.back() != '\n') lines.push_back(line);
  return lines;
}

std::vector<Line> text_lines(std::string text) {
  std::vector<Line> lines;
  TextLines reader(text.data(), text.size());
  int number = 0;
  while (const DataLine* line = reader.next()) {
    EXPECT_EQ(line->number, ++number);
    lines.push_back({std::string(line->text), line->holds_nul});
  }
  return lines;
}

// Lines are found a block of bytes at a time: ends, CRs and NULs on either side of a block's edge, lines
// longer than a block and texts that end inside one are where a fault would show.
TEST(TextLines, SplitsAnyTextAsTextModeReadsItByteByByte) {
  SeededRandom random(11);
  const char kBytes[] = {'a', 'b', '\n', '\r', '\0', ';', '\x84'};
  for (int round = 0; round < 4000; ++round) {
    std::string text(random.next() % 300, 'x');
    // Mostly letters, as data files are, with the odd control byte; some texts are full of them.
    const int odds = round % 4 == 0 ? 2 : 40;
    for (char& c : text)
      c = random.next() % odds == 0 ? kBytes[2 + random.next() % 3] : kBytes[random.next() % sizeof kBytes];
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(text_lines(text), lines_byte_by_byte(text));
  }
}

}  // namespace
}  // namespace velmora
