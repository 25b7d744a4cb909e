// Whole-program runs on a memory console for the driver's tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "console/memory_console_test_support.h"
#include "console/streams.h"
#include "driver/startup.h"
#include "room/room_test_support.h"
#include "text/random.h"
#include "text/scratch_dir_test_support.h"
#include "text/scripted_random_test_support.h"

namespace velmora::driver_test {

// An early end as main shows it: its output is written as standard output.
inline RunResult end_early(const EarlyEnd& end, ScreenConsole& console, const StreamSetup& setup) {
  StandardStreams streams(console, setup.console_out, setup.console_in, setup.in, setup.out, setup.charset);
  streams.write_out(end.out);
  streams.flush_out();
  return {end.status, end.error};
}

// A prepared run from the loading of its data file on, as main runs it.
inline RunResult load_and_run(PreparedRun& run, ScreenConsole& console, const StreamSetup& setup,
                              Random& random, const LoopControl& control = {}) {
  if (const std::optional<EarlyEnd> end = load_data_file(run, setup.charset, ""))
    return end_early(*end, console, setup);
  if (!setup.console_out) {
    OutputStreams out(setup.out, setup.charset);
    write_loading_lines(run, out);
  }
  return run_prepared(run, console, setup, random, control);
}

// The whole program on one console, as main runs it.
inline RunResult run_program(const std::vector<std::string>& args, ScreenConsole& console,
                             const StreamSetup& setup, Random& random, const LoopControl& control = {}) {
  std::variant<PreparedRun, EarlyEnd> prepared = prepare_run(args, setup.charset);
  if (EarlyEnd* end = std::get_if<EarlyEnd>(&prepared)) return end_early(*end, console, setup);
  return load_and_run(std::get<PreparedRun>(prepared), console, setup, random, control);
}

// What a help request writes, line by line.
inline const std::vector<std::string> kHelpLines = {
    "VELMORA [-f<datafile>] [-n<name>] [-a<alias>] [-v<chatlevel>]",
    "  --speed=X   the room's pace, X from 0.1 to 10 (default 1)",
    "  --seed=N    seed the random source with N (0 or more) instead of the time",
    "  --log=FILE  append the transcript to FILE",
    "  --quiet     no bell and no speaker tone",
    "  --version   print the version and end",
    "  --help      print this help and end",
    "In the room, /apua lists the commands and keys.",
    "See velmora(6).",
};

// Ten plain templates and one more category: loading shows two lines, messages draw nothing.
inline const char* const kFixture =
    "KATEGORIAT=2\n"
    "TASOT=10\n"
    "taso nolla\ntaso yksi\ntaso kaksi\ntaso kolme\ntaso nelja\n"
    "taso viisi\ntaso kuusi\ntaso seitseman\ntaso kahdeksan\ntaso yhdeksan\n"
    "MUUT=1\n"
    "muu\n";

inline std::string fixture_file() {
  const std::string path = test::scratch_path("fixture.dat");
  std::ofstream(path, std::ios::binary) << kFixture;
  return path;
}

// The same with the reply categories of the room's tests after it.
inline std::string reply_fixture_file() {
  const std::string fixture = kFixture;
  const std::string path = test::scratch_path("reply_fixture.dat");
  std::ofstream(path, std::ios::binary)
      << "KATEGORIAT=7\n"
      << fixture.substr(fixture.find('\n') + 1) << room_test::kReplyCategories;
  return path;
}

// Random values for start-up: a room of `size` users with indexes 0, 1, 2, ... in arrival order.
inline std::vector<int> room_script(int size) {
  std::vector<int> values{size - 20};
  for (int i = 0; i < size; ++i) values.push_back(i);
  return values;
}

// The shipped phrase data file.
inline std::string shipped_data_file() {
  return VELMORA_SOURCE_DIR "/data/VELMORA.DAT";
}

// A random source of the program's kind that keeps every value it hands out.
class RecordingRandom : public Random {
 public:
  int next() override { return values.emplace_back(source.next()); }
  void seed(std::uint64_t seed) override { source.seed(seed); }

  SeededRandom source{0};
  std::vector<int> values;
};

// What a pass leaves on the console, taken at its end.
struct PassView {
  std::vector<Cell> cells;
  int cursor_column, cursor_row, attr, cursor_shape;
  std::int64_t rings;
  std::size_t tones;
  bool operator==(const PassView&) const = default;
};

// A whole program run on a memory console with the program's random source, looked at after every pass.
struct RecordedRun {
  struct Keys {
    std::int64_t at_ms;
    std::string codes;
  };

  explicit RecordedRun(const std::vector<Keys>& keys = {}) {
    console.set_time_limit_ms(10 * 60 * 1000);
    for (const Keys& k : keys) console.add_keys(k.at_ms, k.codes);
  }

  RunResult start(const std::vector<std::string>& args, bool sleep_through_idle_passes = true) {
    return result = run_program(args, console, streams(), random, control(sleep_through_idle_passes));
  }
  RunResult start_prepared(PreparedRun& run) {
    return result = load_and_run(run, console, streams(), random, control(true));
  }

  StreamSetup streams() { return StreamSetup{true, false, in, out}; }
  LoopControl control(bool sleep_through_idle_passes) {
    LoopControl control;
    control.sleep_through_idle_passes = sleep_through_idle_passes;
    control.after_pass = [this](long) {
      const Screen& s = console.screen();
      passes.push_back({s.cells(), s.cursor_column(), s.cursor_row(), s.attr(), console.cursor_shape(),
                        s.rings(), console.tones().size()});
      pass_end_ms.push_back(console.now_ms());
    };
    return control;
  }

  MemoryConsole console;
  std::istringstream in;
  std::ostringstream out;
  RecordingRandom random;
  std::vector<PassView> passes;
  std::vector<std::int64_t> pass_end_ms;
  RunResult result;
};

struct ProgramRun {
  explicit ProgramRun(std::vector<int> script, std::string stdin_text = "")
      : in(std::move(stdin_text)), random(std::move(script)) {
    console.set_time_limit_ms(10 * 60 * 1000);
  }

  RunResult start(std::vector<std::string> args) {
    return result = run_program(args, console, StreamSetup{true, false, in, out}, random);
  }
  std::string row(int r) const { return room_test::trimmed(console.screen().row_text(r)); }
  // The rows from the first to the cursor's, trimmed.
  std::vector<std::string> rows() const {
    std::vector<std::string> all;
    for (int r = 1; r <= console.screen().cursor_row(); ++r) all.push_back(row(r));
    return all;
  }

  MemoryConsole console;
  std::istringstream in;
  std::ostringstream out;
  ScriptedRandom random;
  RunResult result;
};

}  // namespace velmora::driver_test
