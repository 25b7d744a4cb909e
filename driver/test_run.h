// Whole-program runs on a memory console for the driver's tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/memory_console.h"
#include "console/streams.h"
#include "driver/startup.h"
#include "room/room_test_support.h"
#include "tests/scratch_dir.h"
#include "text/random.h"
#include "text/scripted_random.h"

namespace velmora::driver_test {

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

// Random values for start-up: a room of `size` users with indexes 0, 1, 2, ... in arrival order.
inline std::vector<int> room_script(int size) {
  std::vector<int> values{size - 20};
  for (int i = 0; i < size; ++i) values.push_back(i);
  return values;
}

struct ProgramRun {
  explicit ProgramRun(std::vector<int> script, std::string stdin_text = "")
      : in(std::move(stdin_text)), random(std::move(script)) {
    console.set_time_limit_ms(10 * 60 * 1000);
  }

  RunResult start(std::vector<std::string> args) {
    return result = run_velmora(args, console, streams, random, "");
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
  StandardStreams streams{console, true, false, in, out};
  ScriptedRandom random;
  RunResult result;
};

}  // namespace velmora::driver_test
