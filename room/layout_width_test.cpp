// The room on terminals of any width: on 80 columns and more as always; narrower ones get new lines
// laid out for their width, down to 40; narrower still, rows laid out for 40 of which the terminal
// shows the left part. The input line keeps the cursor and the newest character in view throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "console/colours.h"
#include "console/layout.h"
#include "console/memory_console_test_support.h"
#include "console/stream_sink_test_support.h"
#include "phrases/line_layout.h"
#include "phrases/phrase_test_support.h"
#include "room/answers.h"
#include "room/chat.h"
#include "room/input_line.h"
#include "room/room_test_support.h"
#include "room/submit_line.h"
#include "room/transcript.h"
#include "text/scripted_random_test_support.h"

namespace velmora {
namespace {

using room_test::trimmed;

constexpr int kWidths[] = {80, 79, 60, 40, 39, 20};

// Words of many lengths, and one longer than a message row of a narrow window.
const std::string kMessage =
    "no niin, taalla sita taas ollaan: kuka muistaa viime viikon illanvieton ja sen hassun "
    "jutun, jonka joku kertoi? viel\x84kin naurattaa, oli aivan mahtavaa "
    "moikkamoikkamoikkamoikkamoikka loppu";

// 300 characters; the newest one stands nowhere else.
std::string typed_300() {
  std::string text;
  for (int i = 0; i < 299; ++i) text += static_cast<char>('a' + i % 26);
  return text + "Z";
}

// Every chat level says kMessage.
PhraseDatabase one_long_message() {
  std::string file = "K=1\nTASOT=10\n";
  for (int level = 0; level < 10; ++level) file += kMessage + "\n";
  return phrase_test::load_valid(file);
}

// A room holding user 11 (node 12, Riksu), the cursor at column 1 of row 10.
struct WidthChat {
  explicit WidthChat(int columns) {
    console.set_columns(columns);
    console.move_cursor(1, 10);
    chat.room.present[0] = 11;
    chat.room.count = 1;
    apply_level_offset(chat.levels, 0);
  }
  std::string row(int r) const { return trimmed(console.screen().row_text(r)); }

  MemoryConsole console;
  test::StreamSink sink{console};
  ScriptedRandom random{{}};
  PhraseDatabase db = one_long_message();
  Chat chat{console, sink.streams, random, db, Room{}, Levels{}};
};

struct Event {
  const char* name;
  std::function<void(WidthChat&)> write;
  std::string line;                     // the line's rows without the breaks
  std::vector<std::string> rows_at_80;  // as an 80-column screen has always shown it
};

const std::string kRiikka = "Riikka Vainiom\x84ki";
const std::vector<std::string> kMessageRowsAt80 = {
    "no niin, taalla sita taas ollaan: kuka muistaa viime viikon",
    "                  illanvieton ja sen hassun jutun, jonka joku kertoi? viel\x84kin",
    "                  naurattaa, oli aivan mahtavaa moikkamoikkamoikkamoikkamoikka",
    "                  loppu",
};
std::vector<std::string> after_head(const std::string& head) {
  std::vector<std::string> rows = kMessageRowsAt80;
  rows.front() = head + rows.front();
  return rows;
}

const Event kEvents[] = {
    {"say", [](WidthChat& t) { print_say_line(t.chat, 11); }, "(12) Riksu      : " + kMessage,
     after_head("(12) Riksu      : ")},
    {"whisper", [](WidthChat& t) { print_whisper_line(t.chat, 11, "Nick"); }, "(12) Riksu    99> " + kMessage,
     after_head("(12) Riksu    99> ")},
    {"join",
     [](WidthChat& t) { print_join_notice(t.chat, 11); },
     "(12) Riksu      ! " + kRiikka + " - TULI KESKUSTELUUN KLO 6:66",
     {"(12) Riksu      ! " + kRiikka + " - TULI KESKUSTELUUN KLO 6:66"}},
    {"leave",
     [](WidthChat& t) { print_leave_notice(t.chat, 11); },
     "(12) Riksu      ! " + kRiikka + " - L\x8eHTI KESKUSTELUSTA KLO 6:66",
     {"(12) Riksu      ! " + kRiikka + " - L\x8eHTI KESKUSTELUSTA KLO 6:66"}},
    {"whispered answer",
     [](WidthChat& t) {
       print_answer(t.chat, 11, {kLocalUser + 1, true}, kMessage);
     },
     "(12) Riksu    99> " + kMessage, after_head("(12) Riksu    99> ")},
    {"public answer",
     [](WidthChat& t) {
       print_answer(t.chat, 11, {kLocalUser + 1, false}, kMessage);
     },
     "(12) Riksu   101: " + kMessage, after_head("(12) Riksu   101: ")},
    {"typed line",
     [](WidthChat& t) {
       std::string text = "5>" + kMessage, alias = "Nick";
       Address everybody;
       submit_line(t.console, t.chat.room, text, alias, everybody);
     },
     "(101)Nick      5> " + kMessage, after_head("(101)Nick      5> ")},
};

const std::string kInputHead = "(101)Nick       : ";

// An event as the chat loop runs it: from column 1 of the input row, that row blanked, the event's
// line, then the input line under it.
void run_event(WidthChat& t, const Event& e) {
  t.console.move_cursor(1, t.console.screen().cursor_row());
  t.console.set_text_attr(kAttrLightGreen);
  clear_row(t.console);
  e.write(t);
  t.console.set_text_attr(kAttrLightCyan);
  InputLine line{typed_300(), 300};
  draw_input_line(t.console, t.sink.streams, kLocalUser, "Nick", "   : ", line);
}

// The rows from `first` to the one before the cursor's.
std::vector<std::string> line_rows(const WidthChat& t, int first) {
  std::vector<std::string> rows;
  for (int r = first; r < t.console.screen().cursor_row(); ++r) rows.push_back(t.row(r));
  return rows;
}

TEST(LayoutWidth, EachLineAndTheInputLineFitTheWidth) {
  for (const int width : kWidths) {
    for (const Event& e : kEvents) {
      SCOPED_TRACE(std::string(e.name) + " on " + std::to_string(width) + " columns");
      WidthChat t(width);
      run_event(t, e);
      const Screen& screen = t.console.screen();
      const int laid_out = std::max(width, kLeastLayoutColumns);
      for (int row = 1; row <= screen.rows(); ++row)
        for (int column = laid_out + 1; column <= Screen::kColumns; ++column)
          ASSERT_EQ(screen.cell(column, row).ch, ' ')
              << "written past the layout at " << column << "," << row;

      // Every row after the first continues the message under its start: the message column's
      // wrapping made the rows, not the console's wrap in the middle of a word.
      const std::vector<std::string> rows = line_rows(t, 10);
      ASSERT_FALSE(rows.empty());
      std::string joined = rows.front();
      for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].substr(0, kContinuationIndent), std::string(kContinuationIndent, ' ')) << rows[i];
        joined += rows[i].substr(kContinuationIndent);
      }
      EXPECT_EQ(joined, e.line);
      if (width == 80) {
        EXPECT_EQ(rows, e.rows_at_80);
      }
      if (width < kLeastLayoutColumns) {
        WidthChat at_40(kLeastLayoutColumns);
        run_event(at_40, e);
        EXPECT_EQ(rows, line_rows(at_40, 10)) << "laid out as for 40 columns";
      }

      // The input row ends before the terminal's last column with the newest characters; the cursor
      // stands after them, in view.
      const std::string typed = typed_300();
      const std::size_t shown = static_cast<std::size_t>(width) - 1 - kInputHead.size();
      EXPECT_EQ(t.row(screen.cursor_row()), kInputHead + typed.substr(typed.size() - shown));
      EXPECT_EQ(screen.cursor_column(), width);
    }
  }
}

// An answer keeps its colour on every character of its rows at every width: light yellow said to the user,
// white whispered to the user, light green between virtual users.
TEST(LayoutWidth, AnswersKeepTheirColourOnEveryRowAtEveryWidth) {
  const struct {
    const char* name;
    int to;
    bool whisper;
    int attr;
  } kinds[] = {
      {"said to the user", kLocalUser, false, kAttrLightYellow},
      {"whispered to the user", kLocalUser, true, kAttrWhite},
      {"between virtual users", 2, false, kAttrLightGreen},
  };
  for (const int width : kWidths) {
    for (const auto& kind : kinds) {
      SCOPED_TRACE(std::string(kind.name) + " on " + std::to_string(width) + " columns");
      WidthChat t(width);
      t.console.set_text_attr(kAttrLightCyan);
      t.chat.answers.waiting.push_back({11, kind.to, kind.whisper, 3, kMessage, 0});
      write_due_answers(t.chat, 0);
      const Screen& screen = t.console.screen();
      ASSERT_GT(screen.cursor_row(), 11) << "a line of several rows";
      const int laid_out = std::min(std::max(width, kLeastLayoutColumns), Screen::kColumns);
      for (int row = 10; row < screen.cursor_row(); ++row) {
        for (int column = 1; column <= laid_out; ++column) {
          const Cell& cell = screen.cell(column, row);
          if (cell.ch == ' ') continue;
          ASSERT_EQ(cell.attr, kind.attr) << column << "," << row;
        }
      }
    }
  }
}

// Walked from Home to End a character at a time, and back: the cursor stands on its character, or
// just after the last one, and the row stays within the terminal's width less its last column.
TEST(LayoutWidth, TheCursorStandsOnItsCharacterAtEveryWidth) {
  const std::string typed = typed_300();
  for (const int width : kWidths) {
    WidthChat t(width);
    InputLine line{typed, typed.size()};
    edit_input_line(line, kScanHome);
    const auto check = [&](const char* way) {
      t.console.move_cursor(1, 10);
      draw_input_line(t.console, t.sink.streams, kLocalUser, "Nick", "   : ", line);
      const Screen& screen = t.console.screen();
      ASSERT_EQ(screen.cursor_row(), 10);
      if (line.cursor == typed.size()) {
        ASSERT_EQ(screen.cursor_column(), width) << way << " on " << width;
        ASSERT_EQ(screen.cell(width - 1, 10).ch, 'Z') << way << " on " << width;
      } else {
        ASSERT_LT(screen.cursor_column(), width) << way << " at " << line.cursor << " on " << width;
        ASSERT_EQ(screen.cell(screen.cursor_column(), 10).ch, static_cast<unsigned char>(typed[line.cursor]))
            << way << " at " << line.cursor << " on " << width;
      }
      ASSERT_EQ(screen.cell(width, 10).ch, ' ');
    };
    for (; line.cursor < typed.size(); edit_input_line(line, kScanRight)) check("right");
    check("at the end");
    for (; line.cursor > 0; edit_input_line(line, kScanLeft)) check("left");
    check("at the start");
    EXPECT_EQ(t.row(10), kInputHead + typed.substr(0, static_cast<std::size_t>(width) - 19)) << width;
  }
}

TEST(LayoutWidth, OnAWindowTooNarrowForTheHeadTheNewestCharacterStaysInView) {
  struct Case {
    int width;
    std::string alias, tag, want_row;
  };
  const Case cases[] = {
      {20, "Anuliinit", "1234567> ", "(101)Anuliinit1234Z"},
      {2, "Nick", "   : ", "Z"},
      {1, "Nick", "   : ", ""},
  };
  for (const Case& c : cases) {
    WidthChat t(c.width);
    InputLine line{typed_300(), 300};
    draw_input_line(t.console, t.sink.streams, kLocalUser, c.alias, c.tag, line);
    EXPECT_EQ(t.row(10), c.want_row) << c.width;
    EXPECT_EQ(t.console.screen().cursor_column(), c.width) << c.width;
    EXPECT_EQ(t.console.screen().cursor_row(), 10) << c.width;
  }
}

TEST(LayoutWidth, AResizeLaysOutOnlyTheLinesWrittenAfterIt) {
  WidthChat t(80);
  run_event(t, kEvents[0]);  // rows 10-13, the input line on row 14
  t.console.set_columns(40);
  run_event(t, kEvents[2]);  // the input row at 80 columns becomes the join notice's first row
  const std::vector<std::string> join_rows = line_rows(t, 14);
  t.console.set_columns(80);
  run_event(t, kEvents[3]);
  EXPECT_EQ(line_rows(t, 10), [&] {
    std::vector<std::string> rows = kEvents[0].rows_at_80;
    rows.insert(rows.end(), join_rows.begin(), join_rows.end());
    rows.insert(rows.end(), kEvents[3].rows_at_80.begin(), kEvents[3].rows_at_80.end());
    return rows;
  }());
  EXPECT_EQ(join_rows,
            (std::vector<std::string>{"(12) Riksu      ! " + kRiikka + " -",
                                      "                  TULI KESKUSTELUUN", "                  KLO 6:66"}));
}

}  // namespace
}  // namespace velmora
