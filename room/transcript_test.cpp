/*
 * Checks the transcript's text pieces and then whole lines against exact expected strings. The tag
 * tests append each piece to an empty string, while the line tests let the print functions write
 * to an emulated screen and read the result back, starting at row 10. TestChat takes the random
 * draws as a scripted list and the users present as roster indexes, so a target or phrase is fixed
 * in advance. The number of draws used is compared too, because an extra draw would shift every
 * later choice taken from the same source.
 */
#include "room/transcript.h"

#include <gtest/gtest.h>

#include "room/room_test_support.h"

namespace velmora {
namespace {

using room_test::TestChat;

// Starts from an empty line, so an index that gives no tag comes back as an empty string.
std::string node_tag(int index) {
  std::string line;
  format_node_tag(line, index);
  return line;
}

// Drops the returned target and keeps only the appended text; each call also uses up draws of the
// chat passed in.
std::string target_tag(TestChat& t, int speaker) {
  std::string line;
  format_target_tag(t.chat, line, speaker);
  return line;
}

// A head as the builders put it together, with any alias.
std::string head(int index, std::string_view alias, std::string_view tag) {
  std::string line = node_tag(index);
  format_alias_field(line, alias);
  return line + std::string(tag);
}

std::string private_tag(int node) {
  std::string line;
  format_private_tag(line, node);
  return line;
}

std::string notice_tag() {
  std::string line;
  format_notice_tag(line);
  return line;
}

// The input is a roster index, one less than the node shown: 49 gives node 50. Indexes -1 and 999
// would be nodes 0 and 1000, outside 1 to 999, and add nothing. From node 100 the trailing space
// goes, which keeps the tag five columns wide.
TEST(TranscriptTags, NodeTags) {
  const std::pair<int, std::string> cases[] = {
      {-1, ""},      {0, "( 1) "},   {8, "( 9) "},   {9, "(10) "}, {49, "(50) "},
      {98, "(99) "}, {100, "(101)"}, {998, "(999)"}, {999, ""},
  };
  for (const auto& [index, want] : cases) EXPECT_EQ(node_tag(index), want) << index;
}

// Unlike the node tag, this one takes the node number itself and accepts 0. Node 1000 would need a
// fourth digit, so nothing is appended.
TEST(TranscriptTags, PrivateTags) {
  const std::pair<int, std::string> cases[] = {
      {0, "  0> "}, {5, "  5> "}, {10, " 10> "}, {99, " 99> "}, {101, "101> "}, {999, "999> "}, {1000, ""},
  };
  for (const auto& [node, want] : cases) EXPECT_EQ(private_tag(node), want) << node;
}

// Eighteen is 5 for the node tag, 8 for the alias and 5 for the last tag. An alias is padded but
// never cut, so the nine letters of "Anuliinit" push the rest one column right, to 19.
TEST(TranscriptTags, HeadsLineUpInEighteenColumns) {
  // With 20 present a draw is taken modulo 21, so 0 stays 0 (everybody) and 12 stays node 12.
  TestChat to_all({0}, std::vector<int>(20, 0));
  TestChat to_twelve({12}, std::vector<int>(20, 0));
  const std::pair<std::string, std::string> cases[] = {
      {head(4, "Nick", target_tag(to_all, 4)), "( 5) Nick       : "},
      {head(4, "Nick", target_tag(to_twelve, 4)), "( 5) Nick     12: "},
      {head(17, "Nick", private_tag(99)), "(18) Nick     99> "},
      {head(0, "Nick", notice_tag()), "( 1) Nick       ! "},
      {head(0, "Anuliini", notice_tag()), "( 1) Anuliini   ! "},
      {head(0, "Anuliinit", notice_tag()), "( 1) Anuliinit   ! "},
      {head(0, "", notice_tag()), "( 1)            ! "},
      {head(100, "Nick", "   : "), "(101)Nick       : "},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

// The target is the draw modulo the number present plus one. It is compared with the speaker's
// node, which is the index plus one, so a user alone at node 8 can still address node 1.
TEST(TranscriptTags, TargetIsRedrawnWhileItIsTheSpeaker) {
  struct Case {
    const char* name;
    std::vector<int> present;
    int speaker;
    std::vector<int> draws;
    std::string want;
    std::size_t want_draws;
  };
  const Case cases[] = {
      {"alone at node 1: node 1 is redrawn", {0}, 0, {1, 3, 0}, "   : ", 3},
      {"alone at node 8: node 1 stands", {7}, 7, {1}, "  1: ", 1},
      {"alone at node 8: everybody", {7}, 7, {2}, "   : ", 1},
      {"node 9", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, {9}, "  9: ", 1},
      {"node 10", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, {10}, " 10: ", 1},
      {"own node 10 redrawn", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 9, {10, 9}, "  9: ", 2},
  };
  for (const Case& c : cases) {
    TestChat t(c.draws, c.present);
    EXPECT_EQ(target_tag(t, c.speaker), c.want) << c.name;
    EXPECT_EQ(t.random.draws(), c.want_draws) << c.name;
  }
}

// The order matters because both parts share one source: swapping them would give the target a
// draw meant for a macro.
TEST(TranscriptLines, SayLineDrawsTargetBeforeMessage) {
  // Speaker 4 (level 6): target 12, then the two macros of the message, z and y.
  TestChat t({12, 2, 1}, std::vector<int>(20, 0));
  t.console.set_text_attr(10);
  print_say_line(t.chat, 4);
  EXPECT_EQ(t.row(10), "( 5) Tumppi   12: kuusi z ja y");
  EXPECT_EQ(t.random.draws(), 3u);
  // Printing a say line sets no colour of its own, so the attribute set beforehand must show up in
  // the row.
  EXPECT_EQ(t.console.screen().cell(1, 10).attr, 10);
  EXPECT_EQ(t.console.screen().cursor_column(), 1);
  EXPECT_EQ(t.console.screen().cursor_row(), 11);
}

// The 18 columns of the head and 62 of the message make exactly 80, so the cursor has already
// wrapped to row 11 when the line's own CR LF moves it on to row 12.
TEST(TranscriptLines, SayLineFillingTheRowLeavesAnEmptyRowUnderIt) {
  TestChat t({0}, {0, 1}, std::string(62, 'm'));
  print_say_line(t.chat, 4);
  EXPECT_EQ(t.row(10), "( 5) Tumppi     : " + std::string(62, 'm'));
  EXPECT_EQ(t.row(11), "");
  EXPECT_EQ(t.console.screen().cursor_row(), 12);
}

// 18 + 40 + 1 + 30 is 89 columns, too wide for the row, so the message breaks at its space. The
// space is dropped and 18 blanks indent the second row.
TEST(TranscriptLines, WrappedMessageContinuesUnderTheMessageColumn) {
  TestChat t({0}, {0, 1}, std::string(40, 'a') + " " + std::string(30, 'b'));
  print_say_line(t.chat, 4);
  EXPECT_EQ(t.row(10), "( 5) Tumppi     : " + std::string(40, 'a'));
  EXPECT_EQ(t.row(11), std::string(18, ' ') + std::string(30, 'b'));
  EXPECT_EQ(t.console.screen().cursor_row(), 12);
}

TEST(TranscriptLines, WhisperBeepsThenShowsNode99) {
  TestChat t({}, {17});
  print_whisper_line(t.chat, 17, "Tk");
  EXPECT_EQ(t.row(10), "(18) Nopsa    99> taso 2");
  ASSERT_EQ(t.console.tones().size(), 2u);
  EXPECT_EQ(t.console.tones()[0].at_ms, 0);
  // The second entry, frequency 0, is the speaker being switched off 40 ms after the tone began.
  EXPECT_EQ(t.console.tones()[0].freq, 1100);
  EXPECT_EQ(t.console.tones()[1].at_ms, 40);
  EXPECT_EQ(t.console.tones()[1].freq, 0);
  EXPECT_EQ(t.random.draws(), 0u);
}

// With a whisper category "?>" a whisper is one of its lines, drawn from the room's source, @?@ the
// local user's alias; one without lines leaves the level message.
TEST(TranscriptLines, AWhisperIsALineOfTheWhisperCategoryWhenTheDataHasOne) {
  const struct {
    std::string whispers;
    std::vector<int> draws;
    std::string row;
  } cases[] = {
      {"?>=2\nkuule @?@\npsst @A@\n", {0}, "(18) Nopsa    99> kuule Tk"},
      {"?>=2\nkuule @?@\npsst @A@\n", {1, 2}, "(18) Nopsa    99> psst z"},
      {"?>=0\n", {}, "(18) Nopsa    99> taso 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    TestChat t(c.draws, {17}, room_test::phrases(room_test::kLevelSixTemplate, 1, c.whispers));
    print_whisper_line(t.chat, 17, "Tk");
    EXPECT_EQ(t.row(10), c.row);
    EXPECT_EQ(t.random.draws(), c.draws.size());
    EXPECT_EQ(t.console.tones().size(), 2u);
  }
}

TEST(TranscriptLines, JoinAndLeaveNotices) {
  TestChat t({}, {1});
  print_join_notice(t.chat, 1);
  print_leave_notice(t.chat, 1);
  EXPECT_EQ(t.row(10), "( 2) Veeruli    ! Veera M\x84kip\x84\x84 - TULI KESKUSTELUUN KLO 6:66");
  EXPECT_EQ(t.row(11), "( 2) Veeruli    ! Veera M\x84kip\x84\x84 - L\x8eHTI KESKUSTELUSTA KLO 6:66");
  EXPECT_EQ(t.console.screen().cursor_row(), 12);
  EXPECT_EQ(t.random.draws(), 0u);
}

TEST(TranscriptLines, JoinDrawsOnlyForTheNewUser) {
  // As a join event runs it: add the user, then announce the last of the present list.
  TestChat t({3, 53, 7}, {3});
  add_random_user(t.chat.room, t.random);
  print_join_notice(t.chat, t.chat.room.present[static_cast<std::size_t>(t.chat.room.count - 1)]);
  // All three draws belong to choosing the user, index 7 and so node 8; the notice itself draws
  // nothing.
  EXPECT_EQ(t.row(10), "( 8) Sanzu      ! Sanni Pyykk\x94 - TULI KESKUSTELUUN KLO 6:66");
  EXPECT_EQ(t.random.draws(), 3u);
}

// Writing a full row of spaces wraps the cursor, and clear_row then steps back one row. From row
// 25 the wrap scrolls the screen, so the blanked row ends up at 24 with the cursor on it.
TEST(TranscriptLines, ClearRowBlanksTheCursorsRow) {
  struct Case {
    int row;
    int want_row, want_scrolls;
  };
  for (const Case c : {Case{10, 10, 0}, Case{1, 1, 0}, Case{25, 24, 1}}) {
    TestChat t({});
    for (int r = 1; r <= 25; ++r) {
      t.console.move_cursor(1, r);
      // Each row gets its own letter, so a shifted row can be recognised. At 79 characters the
      // text stops short of the last column and does not wrap.
      t.console.write_text("%s", std::string(79, static_cast<char>('A' + r)));
    }
    // Set only after the filling, so that the check on column 80 shows the blanks carry the
    // current attribute.
    t.console.set_text_attr(10);
    t.console.move_cursor(1, c.row);
    clear_row(t.console);
    EXPECT_EQ(t.console.screen().cursor_column(), 1) << c.row;
    EXPECT_EQ(t.console.screen().cursor_row(), c.want_row) << c.row;
    EXPECT_EQ(t.console.screen().scrolls(), c.want_scrolls) << c.row;
    EXPECT_EQ(t.console.screen().row_text(c.want_row), std::string(80, ' ')) << c.row;
    EXPECT_EQ(t.console.screen().cell(80, c.want_row).attr, 10) << c.row;
    // The rows around it keep their text (at the bottom, all moved up one row).
    if (c.want_row > 1) {
      // Starting from row 25, row 23 now holds what was written to row 24, so the letter follows
      // c.row - 1 in both the scrolled and the unscrolled case.
      EXPECT_EQ(t.console.screen().row_text(c.want_row - 1),
                std::string(79, static_cast<char>('A' + c.row - 1)) + " ")
          << c.row;
    }
    if (c.row < 25) {
      EXPECT_EQ(t.console.screen().row_text(c.row + 1),
                std::string(79, static_cast<char>('A' + c.row + 1)) + " ")
          << c.row;
    } else {
      EXPECT_EQ(t.console.screen().row_text(25), std::string(80, ' '));
    }
  }
}

}  // namespace
}  // namespace velmora
