#include "driver/long_options.h"

#include <gtest/gtest.h>

#include <variant>

#include "driver/driver_test_support.h"
#include "driver/startup.h"
#include "text/scratch_dir_test_support.h"

namespace velmora {
namespace {

// Compared whole with the early end's error, so the wording and the program name in front are both
// checked. There is no newline, because main adds it when it writes the line.
const std::string kSpeedTakes = "velmora: --speed takes a decimal number from 0.1 to 10, as in --speed=2";
const std::string kSeedTakes =
    "velmora: --seed takes a whole number from 0 to 18446744073709551615, as in --seed=42";
const std::string kLogTakes = "velmora: --log takes a file name, as in --log=chat.txt";

// What a command line leaves for the run, or how it ends the program before the screen is touched.
struct Expected {
  // The value also selects the checks: from 0 up only status, out and error are compared, below 0
  // only the fields from speed down.
  int status = -1;  // -1: the run goes on
  std::string out, error;
  double speed = 1;
  // Unset is not the same as 0, which --seed=0 gives. The successful --log case passes a seed as
  // well, because a logged run without one takes a seed of its own that no fixed value here could
  // match.
  std::optional<std::uint64_t> seed;
  bool quiet = false, logged = false;
  std::string name, alias;
  std::int32_t offset = 0;
};

TEST(LongOptions, CommandLines) {
  // All cases share this one path, so the loop has to clear it between them.
  const std::string log = test::scratch_path("options.log");
  // main writes out as it stands, so the newline after each help line belongs to the expected
  // text.
  std::string help;
  for (const std::string& line : driver_test::kHelpLines) help += line + "\n";
  struct Case {
    std::vector<std::string> args;
    Expected expected;
  };
  // Starts from the defaults and lets the case's lambda change what it needs. The parameter is
  // generic because each lambda has a type of its own.
  auto run = [](auto&& set) {
    Expected e;
    set(e);
    return e;
  };
  auto ends = [](int status, std::string out, std::string error) {
    Expected e;
    e.status = status, e.out = std::move(out), e.error = std::move(error);
    return e;
  };
  // Status 2 stands for a malformed option, status 1 for a log that cannot be opened or written.
  // The seed cases sit on both sides of the 64-bit limit: 18446744073709551615 is accepted and one
  // more is refused. In the case with the two-word name, the words are joined by a space and each
  // UTF-8 pair c3 a4 arrives as the single byte 84.
  const Case cases[] = {
      {{"--speed=2"}, run([](Expected& e) { e.speed = 2; })},
      {{"--speed=0.1"}, run([](Expected& e) { e.speed = 0.1; })},
      {{"--speed=10"}, run([](Expected& e) { e.speed = 10; })},
      {{"--speed=.5"}, run([](Expected& e) { e.speed = 0.5; })},
      {{"--speed=1.25", "--speed=3"}, run([](Expected& e) { e.speed = 3; })},  // the last one counts
      {{"--speed=fast"}, ends(2, "", kSpeedTakes)},
      {{"--speed=0"}, ends(2, "", kSpeedTakes)},
      {{"--speed=0.09"}, ends(2, "", kSpeedTakes)},
      {{"--speed=10.5"}, ends(2, "", kSpeedTakes)},
      {{"--speed="}, ends(2, "", kSpeedTakes)},
      {{"--speed"}, ends(2, "", kSpeedTakes)},
      {{"--speed=-1"}, ends(2, "", kSpeedTakes)},
      {{"--speed=+2"}, ends(2, "", kSpeedTakes)},
      {{"--speed=1e1"}, ends(2, "", kSpeedTakes)},
      {{"--speed=5."}, ends(2, "", kSpeedTakes)},
      {{"--speed=1.2.3"}, ends(2, "", kSpeedTakes)},
      {{"--speed= 2"}, ends(2, "", kSpeedTakes)},
      {{"--seed=0"}, run([](Expected& e) { e.seed = 0; })},
      {{"--seed=007"}, run([](Expected& e) { e.seed = 7; })},
      {{"--seed=18446744073709551615"}, run([](Expected& e) { e.seed = 18446744073709551615u; })},
      {{"--seed=18446744073709551616"}, ends(2, "", kSeedTakes)},
      {{"--seed=-x"}, ends(2, "", kSeedTakes)},
      {{"--seed=-1"}, ends(2, "", kSeedTakes)},
      {{"--seed=+1"}, ends(2, "", kSeedTakes)},
      {{"--seed=1x"}, ends(2, "", kSeedTakes)},
      {{"--seed="}, ends(2, "", kSeedTakes)},
      {{"--seed"}, ends(2, "", kSeedTakes)},
      {{"--log=" + log, "--seed=3"}, run([](Expected& e) { e.logged = true, e.seed = 3; })},
      {{"--log="}, ends(2, "", kLogTakes)},
      {{"--log"}, ends(2, "", kLogTakes)},
      {{"--log=/nonexistent/velmora/chat.log"},
       ends(1, "", "velmora: /nonexistent/velmora/chat.log: No such file or directory")},
      {{"--log=/dev/full"}, ends(1, "", "velmora: /dev/full: No space left on device")},  // its first line
      {{"--quiet"}, run([](Expected& e) { e.quiet = true; })},
      {{"--quiet=yes"}, ends(2, "", "velmora: --quiet takes no value")},
      {{"--version"}, ends(0, "velmora " VELMORA_VERSION "\n", "")},
      {{"-nA", "--version", "--speed=fast"}, ends(0, "velmora " VELMORA_VERSION "\n", "")},
      {{"--speed=fast", "--version"}, ends(2, "", kSpeedTakes)},  // the walk stops at the first
      {{"--version=2"}, ends(2, "", "velmora: --version takes no value")},
      // Help comes before every other option, and --help counts anywhere.
      {{"--help", "--speed=fast"}, ends(0, help, "")},
      {{"--seed=5", "--help"}, ends(0, help, "")},
      {{"--speed=fast", "--HELP"}, ends(0, help, "")},
      {{"--version", "--help"}, ends(0, help, "")},
      {{"--seed=5", "-h"}, run([](Expected& e) { e.seed = 5; })},
      {{"--seed=5", "--help=yes"}, run([](Expected& e) { e.seed = 5; })},
      // Unknown long options and their look-alikes stay ignored.
      {{"--colour=red", "--SPEED=2", "--", "--=3", "x-speed=2", "--speedy=2"}, run([](Expected&) {})},
      // Among the short options: each in its place, and -n's words end at a long option.
      {{"-nA", "--quiet", "-aB", "-v3"},
       run([](Expected& e) { e.quiet = true, e.name = "A", e.alias = "B", e.offset = 3; })},
      {{"-nTesti", "K\xc3\xa4ytt\xc3\xa4j\xc3\xa4", "--seed=5", "-aTK"},
       run([](Expected& e) { e.seed = 5, e.name = "Testi K\x84ytt\x84j\x84", e.alias = "TK"; })},
      {{"-nA", "--bogus", "Bee"}, run([](Expected& e) { e.name = "A"; })},
      {{"-n--speed=2"}, run([](Expected& e) { e.name = "--speed=2"; })},  // an option's value is its own
  };
  for (const Case& c : cases) {
    // Without this, the file made by the successful --log case would still be there for the later
    // ones, and their check that no log exists would fail.
    std::filesystem::remove(log);
    std::string where;
    // The cases run in one test body, so the joined arguments are what tells a failing one from
    // the others.
    for (const std::string& a : c.args) where += a + " ";
    const Expected& e = c.expected;
    // Owns what end and run point to below, so it has to outlive the checks of its case.
    std::variant<PreparedRun, EarlyEnd> outcome = prepare_run(c.args);
    if (e.status >= 0) {
      const EarlyEnd* end = std::get_if<EarlyEnd>(&outcome);
      // ASSERT stops the whole test here, since the next lines dereference the pointer; the EXPECT
      // checks let the remaining cases run.
      ASSERT_NE(end, nullptr) << where;
      EXPECT_EQ(end->status, e.status) << where;
      EXPECT_EQ(end->out, e.out) << where;
      EXPECT_EQ(end->error, e.error) << where;
      continue;
    }
    const PreparedRun* run = std::get_if<PreparedRun>(&outcome);
    ASSERT_NE(run, nullptr) << where;
    EXPECT_DOUBLE_EQ(run->state.speed, e.speed) << where;
    // Two optionals are equal when both are empty or both hold the same number, so a seed set
    // without being asked for fails here.
    EXPECT_EQ(run->state.seed, e.seed) << where;
    EXPECT_EQ(run->state.quiet, e.quiet) << where;
    EXPECT_EQ(run->log != nullptr, e.logged) << where;
    EXPECT_EQ(std::filesystem::exists(log), e.logged) << "a log file is made only by --log: " << where;
    EXPECT_EQ(run->state.name, e.name) << where;
    EXPECT_EQ(run->state.alias, e.alias) << where;
    EXPECT_EQ(run->state.level_offset, e.offset) << where;
  }
}

// The bounds hold on the digits as written, however near a bound a value is that no double tells apart.
TEST(LongOptions, SpeedBoundsOnTheDecimalAsWritten) {
  const struct {
    std::string value;
    // 0 is free to mark a refusal because no accepted speed is below 0.1. The value beside it is
    // text, as a double would lose the very digits under test.
    double want;  // 0: refused
  } cases[] = {
      {"10", 10},
      {"10.0", 10},
      {"10.000000000000000000000000", 10},
      {"010", 10},
      {"0.1", 0.1},
      {"0.10", 0.1},
      {"00.1", 0.1},
      {".1", 0.1},
      {"9.999999999999999999999", 10},  // rounds to 10 as a double, below it as written
      {"0.1000000000000000000001", 0.1},
      {"1", 1},
      {"10.000000000000000001", 0},
      {"10.01", 0},
      {"11", 0},
      {"100", 0},
      {"0.0999999999999999999999", 0},
      {"0.09", 0},
      {"0.0", 0},
      {"000", 0},
      {".", 0},
  };
  for (const auto& c : cases) {
    std::variant<PreparedRun, EarlyEnd> outcome = prepare_run({"--speed=" + c.value});
    if (c.want == 0) {
      const EarlyEnd* end = std::get_if<EarlyEnd>(&outcome);
      ASSERT_NE(end, nullptr) << c.value;
      EXPECT_EQ(end->status, 2) << c.value;
      // The message is compared as well as the status, so that a refusal for some other reason
      // does not pass.
      EXPECT_EQ(end->error, kSpeedTakes) << c.value;
    } else {
      const PreparedRun* run = std::get_if<PreparedRun>(&outcome);
      ASSERT_NE(run, nullptr) << c.value;
      EXPECT_DOUBLE_EQ(run->state.speed, c.want) << c.value;
    }
  }
}

}  // namespace
}  // namespace velmora
