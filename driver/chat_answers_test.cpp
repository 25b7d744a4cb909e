// The room's answers to lines the local user types: who answers, in which form, with which category.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/colours.h"
#include "driver/chat_loop.h"
#include "driver/driver_test_support.h"
#include "driver/key_actions.h"
#include "phrases/line_layout.h"
#include "room/answers.h"
#include "room/room_test_support.h"
#include "room/roster.h"

namespace velmora {
namespace {

// Node 5 is Tumppi, 12 Riksu, 18 Nopsa.
const std::vector<int> kThree = {4, 11, 17};
// Roster indices start at 0, so each is one below the node number a user types: index 11 is
// reached as "12:".
const std::vector<int> kRiksuAlone = {11};

using room_test::head;

// The tag fills five columns, as in the other heads; is_answer below depends on that width to find
// it.
std::string whisper(int index, const std::string& message) {
  return head(index, " 99> ") + message;
}
// 101 is the local user's node, so this is the row of a public answer addressed to the user.
std::string to_me(int index, const std::string& message) {
  return head(index, "101: ") + message;
}

// `present` holds roster indices, while `typed` uses node numbers. The last two fields default to
// a public answer and data with replies, so most rows of the table leave them out.
struct AnswerCase {
  const char* name;
  std::string typed;
  std::vector<int> present;
  std::optional<std::string> want_row;  // none: nobody answers
  bool whispered = false;
  bool replies = true;  // the data has reply categories
};

// Each case types its line key by key into a fresh chat, looks at the answer that Enter queued,
// then writes it just before and exactly at its due time. Nothing is written by handle_key itself
// apart from the echo, which is why the queue can be checked first.
TEST(ChatAnswers, WhoAnswersATypedLineInWhichFormWithWhichCategory) {
  const AnswerCase cases[] = {
      {"private to a present node", "5>moi", kThree, whisper(4, "moi Tk"), true},
      {"private, no trigger: the fallback", "5>mit\x84 kuuluu", kThree, whisper(4, "niinp\x84 niin"), true},
      {"public to a present node", "12:kiitos", kThree, to_me(11, "ole hyv\x84")},
      {"a prefix trigger", "12:KIITTI paljon", kThree, to_me(11, "ole hyv\x84")},
      {"public to a present node, no trigger", "12: miten menee", kThree, to_me(11, "niinp\x84 niin")},
      {"to a node nobody holds", "7>moi", kThree, std::nullopt},
      {"to a node past the roster", "99>moi", kThree, std::nullopt},
      {"to everybody naming an alias", "moi Nopsa", kThree, to_me(17, "moi Tk")},
      {"naming an alias in capitals, no trigger", "NOPSA, miten menee?", kThree, to_me(17, "niinp\x84 niin")},
      {"naming an absent user's alias: the trigger", "moi Nopsa", kRiksuAlone, to_me(11, "moi Tk")},
      {"to everybody with a trigger", "no moi kaikki", kRiksuAlone, to_me(11, "moi Tk")},
      {"Finnish letters in capitals", "hyv\x84\x84 P\x8EIV\x8E\x8E", kRiksuAlone,
       to_me(11, "p\x84iv\x84\x84 Tk")},
      {"Finnish letters in small letters", "p\x84iv\x84\x84!", kRiksuAlone, to_me(11, "p\x84iv\x84\x84 Tk")},
      {"a trigger only inside a word", "moikka", kThree, std::nullopt},  // with the fallback's odds not met
      {"a trigger whose category has no lines", "kuka siell\x84", kRiksuAlone, std::nullopt},
      {"to everybody in an empty room", "moi", {}, std::nullopt},
      {"the alias command", "@moi", kThree, std::nullopt},
      {"a quit word", "quit", kThree, std::nullopt},
      {"an address alone", "5>", kThree, std::nullopt},
      {"a public address alone", "12:", kThree, std::nullopt},
      {"a file without reply categories", "5>moi", kThree, std::nullopt, false, false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    room_test::TestChat t({}, c.present, c.replies ? room_test::reply_phrases() : room_test::phrases());
    t.chat.answers.random.seed(
        3);  // whose first draw % 4 is not 0: a line no trigger matches gets no fallback
    RunState state;
    state.alias = "Tk";
    state.room_ms = 1000;
    // Without the cast a letter such as \x84 would reach handle_key as a negative code wherever
    // char is signed.
    for (char ch : c.typed) handle_key(t.chat, state, static_cast<unsigned char>(ch));
    handle_key(t.chat, state, kKeyEnter);
    // A reference, so the last check of the case sees the queue after write_due_answers has
    // emptied it.
    const std::deque<Answer>& waiting = t.chat.answers.waiting;
    // Checked before the branch below, so it holds for lines that get no answer too. Answers draw
    // from answers.random instead, which keeps the room's sequence independent of what is typed.
    EXPECT_EQ(t.random.draws(), 0u) << "the room's own source is not drawn";
    if (!c.want_row) {
      EXPECT_TRUE(waiting.empty());
      continue;
    }
    ASSERT_EQ(waiting.size(), 1u);
    // Copied out, since the queued answer is gone once it has been written. For "moi Tk", six
    // characters, the delay is 1,500 + 6 x 40 = 1,740 ms, so it is due at 2,740.
    const std::int64_t due = waiting.front().due_ms;
    EXPECT_EQ(due, 1000 + typing_delay_ms(waiting.front().message.size()));

    // Taken before writing, because the answer moves the cursor on to the next row.
    const int row = t.console.screen().cursor_row();
    write_due_answers(t.chat, due - 1);
    EXPECT_EQ(t.row(row), "") << "not before it is due";
    write_due_answers(t.chat, due);
    EXPECT_EQ(t.row(row), *c.want_row);
    EXPECT_EQ(t.console.screen().cell(1, row).attr, c.whispered ? kAttrWhite : kAttrLightYellow);
    EXPECT_EQ(t.console.tones().size(), c.whispered ? 2u : 0u);
    EXPECT_EQ(t.console.screen().cursor_row(), row + 1);
    EXPECT_TRUE(waiting.empty());
  }
}

// The room of users 0-19, every pause 16 ms at speed 1 and every event user 0's say line. "5>moi" in
// pass 1 makes node 5's answer "moi TK" due at 1,500 + 6 x 40 ms of room time: pass 110 starts then.
TEST(ChatAnswers, TheAnswerComesAfterItsDelayInRoomTimeLoggedAndQuietOrNot) {
  // `pass_ms` is console time, while the delay runs in room time, where a pass counts 16 ms at any
  // speed. Pass 109 starts at 108 x 16 = 1,728 ms, before the answer is due at 1,740; pass 110
  // starts at 1,744, the first start that is late enough.
  const struct {
    const char* name;
    std::vector<std::string> options;
    int quit_pass;
    int pass_ms;  // at the room's pace
    bool answered, tone;
  } cases[] = {
      {"not before its pass", {}, 109, 16, false, false},
      {"in its pass", {}, 110, 16, true, true},
      {"--speed scales the delay with every pause", {"--speed=2"}, 110, 8, true, true},
      {"--speed=2, not before its pass", {"--speed=2"}, 109, 8, false, false},
      {"--quiet: no tone", {"--quiet"}, 110, 16, true, false},
  };
  const std::string log_path = test::scratch_path("answers.log");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one path, so a line logged by an earlier case must not be found by one that
    // expects no answer.
    std::remove(log_path.c_str());
    driver_test::ProgramRun run(driver_test::room_script(20));
    run.console.add_keys(0, "5>moi\r");
    // The loop writes due answers before it handles keys, so a quit typed for pass 110 still lets
    // that pass's answer out. At speed 2 the key comes at 109 x 8 = 872 ms of console time, when
    // room time is 1,744.
    run.console.add_keys(std::int64_t{c.pass_ms} * (c.quit_pass - 1), "q\r");
    std::vector<std::string> args = {"-nN", "-aTK", "--seed=5", "--log=" + log_path,
                                     "-f" + driver_test::reply_fixture_file()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    run.start(args);
    ASSERT_EQ(run.result.status, 0);

    // The order follows the passes: the echo in pass 1, user 0's line from the first event in pass
    // 101, the answer in pass 110, then the empty input row. The next event would come in pass
    // 151, after every quit here.
    std::vector<std::string> want = {"(101)TK        5> moi", head(0, "   : ") + "taso nelja"};
    if (c.answered) want.push_back(whisper(4, "moi TK"));
    want.push_back("(101)TK         :");
    const std::vector<std::string> rows = run.rows();
    ASSERT_GE(rows.size(), want.size());
    // Only the last rows are compared, which leaves out the loading lines; the size check above
    // keeps the start iterator inside the vector.
    EXPECT_EQ(std::vector<std::string>(rows.end() - static_cast<std::ptrdiff_t>(want.size()), rows.end()),
              want);
    EXPECT_EQ(run.console.tones().size(), c.tone ? 2u : 0u);
    std::ifstream log(log_path);
    std::stringstream logged;
    logged << log.rdbuf();
    EXPECT_EQ(logged.str().find(whisper(4, "moi TK") + "\n") != std::string::npos, c.answered)
        << logged.str();
  }
}

// Keeps every line written with a line end, but the user's own (the echo in light cyan, a local
// notice in light red without a node tag), with the pass it was written in.
class LineRecorder : public MemoryConsole {
 public:
  // Equality includes the pass, so comparing two sessions checks when each line came as well as
  // its text.
  struct Line {
    long pass;
    std::string text;
    bool operator==(const Line&) const = default;
    // Found by GoogleTest through argument-dependent lookup, so a failed comparison prints
    // readable lines.
    friend void PrintTo(const Line& line, std::ostream* os) { *os << line.pass << " " << line.text; }
  };
  void write_bytes(std::string_view bytes) override {
    // Room lines may be light red too, but they open with the node tag's parenthesis, which tells
    // them from a notice.
    const bool users_own =
        text_attr() == kAttrLightCyan || (text_attr() == kAttrLightRed && !bytes.starts_with('('));
    // A line is kept whole only if it arrives in a single write; of one written in pieces just the
    // last piece would be recorded.
    if (bytes.ends_with("\r\n") && !users_own) lines.push_back({pass, std::string(bytes)});
    MemoryConsole::write_bytes(bytes);
  }
  // The pass now running. run_session moves it on after every pass, slept-through ones included.
  long pass = 1;
  std::vector<Line> lines;
};

// A whisper or a say line with a message of the reply categories, whatever the alias: an answer to
// the local user (to node 101) or, in a thread, to a virtual user.
bool is_answer(const LineRecorder::Line& line) {
  // Also keeps the substr calls below in range, as they throw when they start past the end.
  if (line.text.size() < kHeadColumns) return false;
  const std::string_view tag = std::string_view(line.text).substr(kHeadColumns - 5, 5);
  const std::string_view message = std::string_view(line.text).substr(kHeadColumns);
  // The second test lets through public lines to anyone, those to everybody included; the message
  // then decides.
  if (tag != " 99> " && !tag.ends_with(": ")) return false;
  // A start ending in a blank is followed by an alias, one ending in \r is the whole message. Only
  // the beginning counts, so a level line such as "taso nolla, moi" is not taken for an answer.
  for (const char* start : {"moi ", "ole hyv\x84\r", "p\x84iv\x84\x84 ", "niinp\x84 niin\r"})
    if (message.starts_with(start)) return true;
  return false;
}

struct SessionLines {
  std::vector<LineRecorder::Line> room, answers;
  std::vector<int> draws;  // of the room's source
};

// Runs the whole program with a fixed seed, so two sessions on the same file differ only through
// their keys.
SessionLines run_session(const std::vector<driver_test::RecordedRun::Keys>& keys,
                         const std::string& file = driver_test::reply_fixture_file()) {
  LineRecorder console;
  console.set_time_limit_ms(10 * 60 * 1000);
  for (const auto& k : keys) console.add_keys(k.at_ms, k.codes);
  std::istringstream in;
  std::ostringstream out;
  driver_test::RecordingRandom random;
  LoopControl control;
  // The hook gets the number of the pass that has just ended, so lines written from here on belong
  // to the next one.
  control.after_pass = [&](long pass) { console.pass = pass + 1; };
  const RunResult result = driver_test::run_program({"-nTesti", "-aTK", "--seed=7", "-f" + file}, console,
                                                    StreamSetup{true, false, in, out}, random, control);
  EXPECT_EQ(result.status, 0);
  SessionLines lines;
  for (const LineRecorder::Line& line : console.lines)
    if (!line.text.starts_with("Ladataan")) (is_answer(line) ? lines.answers : lines.room).push_back(line);
  lines.draws = random.values;
  return lines;
}

TEST(ChatAnswers, TheRoomSaysTheSameInTheSamePassesWhetherOrNotTheUserTypes) {
  const std::string quit = "quit\r";
  std::vector<driver_test::RecordedRun::Keys> typed = {{3000, "moi kaikki\r"},
                                                       {5000, "5>moi\r"},
                                                       {5500, "12:kiitos\r"},
                                                       {7000, "mit\x84 kuuluu\r"},
                                                       {7100, "miten menee\r"},
                                                       {7200, "@Uusi\r"},
                                                       {7300, "12>\r"},
                                                       {9000, "moi\r"},
                                                       {9001, "hei\r"},
                                                       {9002, "terve\r"},
                                                       {9003, "kiitti\r"},
                                                       {12000, "jotain muuta\r"},
                                                       {12100, "ja lis\x84\x84\r"},
                                                       {12200, "ent\x84s nyt\r"},
                                                       {15000, ":moi\r"},
                                                       {20000, quit}};
  // Both sessions quit at the same time, so neither has room lines from passes the other never
  // reached.
  const SessionLines with = run_session(typed);
  const SessionLines without = run_session({{20000, quit}});
  EXPECT_EQ(with.room, without.room);
  // These lower bounds keep the comparison from succeeding on sessions in which nothing was said
  // or answered.
  EXPECT_GT(with.room.size(), 10u);
  EXPECT_GE(with.answers.size(), 4u);
  EXPECT_TRUE(without.answers.empty());
  // The sessions need not end after the same number of draws, so only their shared beginning is
  // compared.
  const std::size_t common = std::min(with.draws.size(), without.draws.size());
  EXPECT_GT(common, 100u);
  EXPECT_TRUE(std::equal(with.draws.begin(), with.draws.begin() + static_cast<std::ptrdiff_t>(common),
                         without.draws.begin()));
}

// Level templates with trigger words, so that the room's lines start threads; with the reply
// categories of the room's tests, or without them.
std::string threads_fixture_file(bool replies) {
  // The count must agree with the categories written below: 2 for TASOT and MUUT alone, 7 once the
  // reply categories are appended.
  std::string file = std::string("KATEGORIAT=") + (replies ? "7" : "2") + "\nTASOT=10\n";
  // Ten lines, one for each level from 0 to 9, to agree with TASOT=10.
  for (const char* line : {"taso nolla, moi", "taso yksi, kiitti", "taso kaksi, hei", "taso kolme",
                           "taso nelja, terve", "taso viisi, kiitos", "taso kuusi @MUUT@",
                           "taso seitseman, moi", "taso kahdeksan, p\x84iv\x84\x84", "taso yhdeksan"})
    file += std::string(line) + "\n";
  file += "MUUT=1\nmuu\n";
  if (replies) file += room_test::kReplyCategories;
  // Two names, since one test uses both variants and neither may overwrite the other.
  const std::string path = test::scratch_path(replies ? "threads.dat" : "threads_stripped.dat");
  // Binary mode keeps line ends and code page 437 bytes as they are. The temporary stream closes
  // at the end of the statement, so the file is complete before its path is returned.
  std::ofstream(path, std::ios::binary) << file;
  return path;
}

TEST(ChatAnswers, ThreadsLeaveTheRoomsOwnLinesAsTheyAreWithoutReplyCategories) {
  const std::string quit = "quit\r";
  const SessionLines typed = run_session(
      {{3000, "moi kaikki\r"}, {5000, "5>moi\r"}, {9000, "12:kiitos\r"}, {15000, "terve\r"}, {60000, quit}},
      threads_fixture_file(true));
  const SessionLines untyped = run_session({{60000, quit}}, threads_fixture_file(true));
  const SessionLines stripped = run_session({{60000, quit}}, threads_fixture_file(false));
  // The stripped session has no answers at all and serves as the baseline: neither threads alone
  // nor threads together with typing may shift a room line to another pass or change its text.
  EXPECT_EQ(typed.room, stripped.room);
  EXPECT_EQ(untyped.room, stripped.room);
  EXPECT_GT(stripped.room.size(), 30u);
  EXPECT_TRUE(stripped.answers.empty());
  // Counts answers between virtual users, leaving out whispers and lines to node 101. The tag can
  // be cut without a length check because is_answer has already refused shorter lines.
  const auto thread_answers = [](const SessionLines& lines) {
    return std::count_if(lines.answers.begin(), lines.answers.end(), [](const LineRecorder::Line& line) {
      const std::string_view tag = std::string_view(line.text).substr(kHeadColumns - 5, 5);
      return tag != " 99> " && tag != "101: ";
    });
  };
  // Shows that threads really ran in both sessions; otherwise the equalities above would prove
  // nothing about them.
  EXPECT_GE(thread_answers(untyped), 3);
  EXPECT_GE(thread_answers(typed), 3);
}

}  // namespace
}  // namespace velmora
