// The chat loop that sleeps through idle passes against the one that runs every pass: the same
// session gives the same screens after every pass, the same draws and the same tones.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string_view>

#include "driver/driver_test_support.h"

namespace velmora {
namespace {

using driver_test::RecordedRun;
using Keys = RecordedRun::Keys;

const std::string kUp("\0\x48", 2);
const std::string kDown("\0\x50", 2);
const std::string kClearAndQuit = std::string(60, '\b') + "quit\r";

// Typing, arrows, an addressed line, bells in the line, and keys at scattered times,
// some of which fall on pass boundaries. Events run in the long stretches without keys.
std::vector<Keys> scripted_session() {
  std::vector<Keys> keys = {
      {500, "hei"},        {1000, kUp},
      {1001, kUp},         {2400, "\a"},
      {2600, "\b"},        {3000, kDown},
      {4000, " kaikki\r"}, {4500, "\x1b"},
      {4501, "\t"},        {5200, "12>moi\r"},
      {6000, "\n"},        {6300, "\b"},  // a line feed in the line moves the redraw down a row every pass
      {9000, "a\a"},       {9400, "\b\bb"},
      {9800, "\r"},        {13000, std::string("\0\x3b", 2)},
  };
  std::mt19937 rng(2024);
  for (int i = 0; i < 60; ++i) {
    const std::int64_t at = 20000 + static_cast<std::int64_t>(rng() % 6000);
    const char* typed[] = {"x", "y", "\b", "7", "\r"};
    keys.push_back({at, typed[rng() % 5]});
  }
  return keys;
}

// Runs the session through both loops and compares what every pass left.
void run_both(RecordedRun& sleeping, RecordedRun& every_pass, const std::string& seed_option,
              const std::string& data_file = driver_test::shipped_data_file()) {
  const std::vector<std::string> args = {"-nTesti", "-aTK", seed_option, "-f" + data_file};
  sleeping.start(args, true);
  every_pass.start(args, false);
  ASSERT_EQ(sleeping.passes.size(), every_pass.passes.size());
  for (std::size_t i = 0; i < every_pass.passes.size(); ++i) {
    ASSERT_EQ(sleeping.passes[i], every_pass.passes[i]) << "after pass " << i + 1;
    // The passes of one wait are looked at together when it ends: at the end of the last of them,
    // the time that pass ends when every pass runs, or, when a key ended the wait, as the key comes
    // in the pass after them.
    const bool wait_ends =
        i + 1 == sleeping.pass_end_ms.size() || sleeping.pass_end_ms[i + 1] != sleeping.pass_end_ms[i];
    if (wait_ends) {
      EXPECT_GE(sleeping.pass_end_ms[i], every_pass.pass_end_ms[i]) << "pass " << i + 1;
      if (i + 1 < every_pass.pass_end_ms.size())
        EXPECT_LT(sleeping.pass_end_ms[i], every_pass.pass_end_ms[i + 1]) << "pass " << i + 1;
      else
        EXPECT_EQ(sleeping.pass_end_ms[i], every_pass.pass_end_ms[i]);
    }
  }
  ASSERT_EQ(sleeping.console.tones().size(), every_pass.console.tones().size());
  for (std::size_t i = 0; i < every_pass.console.tones().size(); ++i) {
    EXPECT_EQ(sleeping.console.tones()[i].at_ms, every_pass.console.tones()[i].at_ms) << "tone " << i;
    EXPECT_EQ(sleeping.console.tones()[i].freq, every_pass.console.tones()[i].freq) << "tone " << i;
  }
  EXPECT_EQ(sleeping.console.now_ms(), every_pass.console.now_ms());
  EXPECT_EQ(sleeping.result.status, 0);
  EXPECT_EQ(every_pass.result.status, 0);
}

TEST(SleepingLoop, SameScreensDrawsAndTonesAsEveryPassRun) {
  std::vector<Keys> keys = scripted_session();
  // A line feed typed long enough before the quit that every pause drawn ahead has been used: the
  // redraws of a line that holds one move, so no pass is slept through.
  keys.push_back({30000, "\n"});
  keys.push_back({33000, kClearAndQuit});
  RecordedRun sleeping(keys), every_pass(keys);
  run_both(sleeping, every_pass, "--seed=7");
  EXPECT_EQ(sleeping.random.values, every_pass.random.values);
  EXPECT_GT(every_pass.console.tones().size(), 0u) << "the session should hold a whisper";
  EXPECT_EQ(every_pass.passes.back().rings, 2) << "each typed bell should ring once";
  EXPECT_EQ(sleeping.console.keys_left(), 0u);
}

TEST(SleepingLoop, ABellInTheLineLetsTheLoopSleep) {
  // Typed in the first pass, long before the first event: the passes after it wait as one.
  RecordedRun run({{0, "\a"}, {1000, kClearAndQuit}});
  run.start({"-nTesti", "-aTK", "--seed=3", "-f" + driver_test::shipped_data_file()});
  ASSERT_GT(run.pass_end_ms.size(), 20u);
  EXPECT_EQ(run.pass_end_ms[2], run.pass_end_ms[20]) << "the passes after the bell were run one by one";
  EXPECT_EQ(run.passes.back().rings, 1);
}

TEST(SleepingLoop, AQuitInASleepLeavesOnlyPausesDrawnAhead) {
  std::vector<Keys> keys = scripted_session();
  keys.push_back({33000, kClearAndQuit});
  RecordedRun sleeping(keys), every_pass(keys);
  run_both(sleeping, every_pass, "--seed=11");
  // Every value used was used for the same thing; what is left over are pauses of passes that the
  // quit cut off, fewer than one event's worth.
  const std::vector<int>& used = every_pass.random.values;
  const std::vector<int>& drawn = sleeping.random.values;
  ASSERT_GE(drawn.size(), used.size());
  EXPECT_TRUE(std::equal(used.begin(), used.end(), drawn.begin()));
  EXPECT_LT(drawn.size() - used.size(), 50u);
}

// Whether a pass left a row on the screen that holds text.
bool shows(const driver_test::PassView& pass, std::string_view text) {
  std::string rows;
  for (const Cell& cell : pass.cells) rows += static_cast<char>(cell.ch);
  return rows.find(text) != std::string::npos;
}

TEST(SleepingLoop, AnAnswerDueEndsTheSleepAsAnEventDoes) {
  // Greetings to everybody and to nodes present with this seed (31, 41), four at once among them, so
  // that the first of those is dropped; the answers come between events and beside them.
  const std::vector<Keys> keys = {{500, "moi kaikki\r"}, {2300, "31>hei\r"},    {2310, "41:terve\r"},
                                  {2320, "moi\r"},       {2330, "hei\r"},       {6000, "moi taas\r"},
                                  {9100, "41>moi\r"},    {12000, kClearAndQuit}};
  RecordedRun sleeping(keys), every_pass(keys);
  run_both(sleeping, every_pass, "--seed=7", driver_test::reply_fixture_file());
  const std::vector<int>& used = every_pass.random.values;
  ASSERT_GE(sleeping.random.values.size(), used.size());
  EXPECT_TRUE(std::equal(used.begin(), used.end(), sleeping.random.values.begin()));
  const auto answered = [&](std::string_view text) {
    return std::any_of(every_pass.passes.begin(), every_pass.passes.end(),
                       [&](const driver_test::PassView& pass) { return shows(pass, text); });
  };
  EXPECT_FALSE(answered("(31) Isse     99> moi TK")) << "the oldest of four waiting is dropped";
  EXPECT_TRUE(answered("(41) Samppa  101: moi TK"));
  EXPECT_TRUE(answered("(41) Samppa   99> moi TK"));
  // The room slept through most passes all the same.
  EXPECT_LT(std::set<std::int64_t>(sleeping.pass_end_ms.begin(), sleeping.pass_end_ms.end()).size(),
            sleeping.pass_end_ms.size() / 4);
}

}  // namespace
}  // namespace velmora
