// Whole runs with --seed, --log, --quiet and --speed on a memory console.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "driver/driver_test_support.h"
#include "driver/pass_pace.h"
#include "text/charset.h"

namespace velmora {
namespace {

using driver_test::RecordedRun;
using Keys = RecordedRun::Keys;

const std::string kQuit = std::string(60, '\b') + "quit\r";

std::vector<std::string> args_with(std::vector<std::string> options) {
  options.insert(options.end(), {"-nTesti", "-aTK", "-f" + driver_test::shipped_data_file()});
  return options;
}

std::vector<std::string> file_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A screen row as text: its glyphs in the charset, without trailing blanks.
std::string row_text(std::string_view cp437_row, const Charset& charset) {
  std::string text;
  for (char c : cp437_row.substr(0, cp437_row.find_last_not_of(' ') + 1))
    text += charset.glyph(static_cast<std::uint8_t>(c));
  return text;
}

TEST(RunOptions, TheSameSeedGivesTheSameRoomAndOthersDiffer) {
  const std::vector<Keys> quit_later = {{12000, kQuit}};
  RecordedRun first(quit_later), again(quit_later), other(quit_later);
  first.start(args_with({"--seed=424242"}));
  again.start(args_with({"--seed=424242"}));
  other.start(args_with({"--seed=424243"}));
  ASSERT_GE(first.passes.size(), 300u);
  ASSERT_GE(other.passes.size(), 300u);
  for (std::size_t i = 0; i < 300; ++i) ASSERT_EQ(first.passes[i], again.passes[i]) << "pass " << i + 1;
  EXPECT_NE(first.passes[299], other.passes[299]);
}

// The rows the cursor has left, oldest first: those scrolled off the top, then those above the cursor.
std::vector<std::string> rows_left(const Screen& screen, const Charset& charset) {
  std::vector<std::string> rows;
  for (const Screen::Row& row : screen.history()) {
    std::string bytes;
    for (const Cell& cell : row) bytes += static_cast<char>(cell.ch);
    rows.push_back(row_text(bytes, charset));
  }
  for (int r = 1; r < screen.cursor_row(); ++r) rows.push_back(row_text(screen.row_text(r), charset));
  return rows;
}

// Lines arrive, a typed line is echoed, an Up arrow writes its message; the screen scrolls many times.
const std::vector<Keys> kLoggedSession = {
    {3000, "hei kaikki\r"}, {5000, std::string("\0\x48", 2)}, {6000, "kesken"}, {60000, kQuit}};

void expect_rows_logged(const std::vector<std::string>& lines, const Screen& screen, const Charset& charset) {
  const std::vector<std::string> shown = rows_left(screen, charset);
  ASSERT_GT(shown.size(), 60u);
  ASSERT_EQ(lines.size(), shown.size() + 1);
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(lines[i + 1], shown[i]) << "row " << i + 1;
  const std::string a_umlaut = charset.glyph(0x84);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(a_umlaut) != l.npos;
  })) << "the file's \\x84 is written as the charset's a-umlaut";
  // The row being typed on is not complete: it is not in the log.
  for (const std::string& line : lines) EXPECT_EQ(line.find("kesken"), std::string::npos);
}

TEST(RunOptions, TheLogHoldsTheScreenRowsInOrder) {
  const std::string path = test::scratch_path("chat.log");
  std::filesystem::remove(path);
  RecordedRun run(kLoggedSession);
  run.start(args_with({"--log=" + path, "--seed=42"}));
  ASSERT_EQ(run.result.status, 0) << run.result.error;
  const std::vector<std::string> lines = file_lines(path);
  ASSERT_FALSE(lines.empty());
  const std::regex first_line(
      "velmora " VELMORA_VERSION
      ", [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} [+-][0-9]{4}, --seed=42");
  EXPECT_TRUE(std::regex_match(lines[0], first_line)) << lines[0];
  expect_rows_logged(lines, run.console.screen(), Charset::of_locale());

  // Another run appends its own first line and rows; without --seed it names the seed it took.
  auto prepared = prepare_run(args_with({"--log=" + path}));
  PreparedRun& second_run = std::get<PreparedRun>(prepared);
  ASSERT_TRUE(second_run.state.seed.has_value());
  RecordedRun second({{100, kQuit}});
  second.start_prepared(second_run);
  const std::vector<std::string> both = file_lines(path);
  const std::vector<std::string> second_rows = rows_left(second.console.screen(), Charset::of_locale());
  ASSERT_EQ(both.size(), lines.size() + 1 + second_rows.size());
  EXPECT_TRUE(std::equal(lines.begin(), lines.end(), both.begin()));
  EXPECT_TRUE(both[lines.size()].ends_with(", --seed=" + std::to_string(*second_run.state.seed)))
      << both[lines.size()];
  EXPECT_TRUE(
      std::equal(second_rows.begin(), second_rows.end(), both.begin() + static_cast<long>(lines.size()) + 1));
}

TEST(RunOptions, TheLogIsInItsCharset) {
  const std::string path = test::scratch_path("latin1.log");
  std::filesystem::remove(path);
  const Charset latin1("ISO-8859-1");
  auto prepared = prepare_run(args_with({"--seed=42"}));
  PreparedRun& run = std::get<PreparedRun>(prepared);
  std::string error;
  run.log = TranscriptLog::open(path, 0, 42, latin1, error);
  ASSERT_TRUE(run.log) << error;
  RecordedRun recorded(kLoggedSession);
  recorded.start_prepared(run);
  run.log.reset();
  const std::vector<std::string> lines = file_lines(path);
  ASSERT_FALSE(lines.empty());
  expect_rows_logged(lines, recorded.console.screen(), latin1);
  EXPECT_EQ(latin1.glyph(0x84), "\xe4");
}

TEST(RunOptions, QuietMakesNoSoundAndChangesNothingElse) {
  // A bell typed into the line rings once; whispers beep.
  const std::vector<Keys> keys = {{2000, "a\a"}, {4000, "\b\b"}, {30000, kQuit}};
  RecordedRun loud(keys), quiet(keys);
  loud.start(args_with({"--seed=5"}));
  quiet.start(args_with({"--seed=5", "--quiet"}));
  ASSERT_GT(loud.console.tones().size(), 0u) << "the session should hold a whisper";
  ASSERT_GT(loud.console.screen().rings(), 0);
  EXPECT_TRUE(quiet.console.tones().empty());
  EXPECT_EQ(quiet.console.screen().rings(), 0);
  ASSERT_EQ(quiet.passes.size(), loud.passes.size());
  for (std::size_t i = 0; i < loud.passes.size(); ++i)
    ASSERT_EQ(quiet.passes[i].cells, loud.passes[i].cells) << "pass " << i + 1;
  EXPECT_EQ(quiet.random.values, loud.random.values);
  EXPECT_EQ(quiet.console.now_ms(), loud.console.now_ms());
}

TEST(RunOptions, SpeedChangesThePausesAndNothingElse) {
  // Every pass run on its own, so each pass's end is on the clock; keys come at the same passes.
  struct Case {
    const char* option;
    double speed;
  };
  RecordedRun normal({{60000, kQuit}});
  normal.start(args_with({"--seed=9"}), false);
  for (const Case c : {Case{"--speed=2", 2}, Case{"--speed=0.5", 0.5}, Case{"--speed=4", 4}}) {
    // The quit, after about the same share of the room's time, leaves the screen as it was: the runs
    // are compared up to the shorter one, but for its last two passes, where the quit word is drawn
    // as it is typed and then handled.
    RecordedRun paced({{static_cast<std::int64_t>(60000 / c.speed), kQuit}});
    paced.start(args_with({"--seed=9", c.option}), false);
    const std::size_t passes = std::min(paced.passes.size(), normal.passes.size()) - 2;
    ASSERT_GT(passes, 2000u) << c.option;
    const std::size_t draws = std::min(paced.random.values.size(), normal.random.values.size());
    EXPECT_TRUE(std::equal(normal.random.values.begin(),
                           normal.random.values.begin() + static_cast<long>(draws),
                           paced.random.values.begin()))
        << c.option;
    std::size_t beeps = 0;  // a whisper's beep keeps its length: it is a sound, not a pause of the loop
    for (std::size_t i = 0; i < passes; ++i) {
      ASSERT_EQ(paced.passes[i], normal.passes[i]) << c.option << " pass " << i + 1;
      while (beeps < normal.console.tones().size() &&
             normal.console.tones()[beeps].at_ms < normal.pass_end_ms[i])
        ++beeps;
      const std::int64_t beep_ms = static_cast<std::int64_t>(beeps / 2) * 40;
      EXPECT_EQ(paced.pass_end_ms[i] - beep_ms,
                static_cast<std::int64_t>(static_cast<double>(normal.pass_end_ms[i] - beep_ms) / c.speed))
          << c.option << " pass " << i + 1;
    }
  }
}

TEST(RunOptions, PaceKeepsThePassBoundariesOfTheSummedPauses) {
  struct Case {
    double speed;
    int nominal_ms;
    std::vector<int> pauses;
  };
  for (const Case& c : {Case{1, 16, {16, 16, 16}}, Case{3, 16, {5, 6, 5, 5, 6, 5}},
                        Case{0.3, 32, {107, 106, 107}}, Case{10, 16, {2, 1, 2, 1, 2}}}) {
    PassPace pace(c.speed);
    std::vector<int> pauses;
    for (std::size_t i = 0; i < c.pauses.size(); ++i) pauses.push_back(pace.pause(c.nominal_ms));
    EXPECT_EQ(pauses, c.pauses) << c.speed;
  }
  PassPace third(3);
  long total = 0;
  for (int i = 0; i < 3000; ++i) total += third.pause(16);
  EXPECT_EQ(total, 16000);  // no drift
}

}  // namespace
}  // namespace velmora
