// A week of room time on the memory console with the shipped data file; not a test, it prints figures.
//   week_bench [DATAFILE] [DAYS]
// Memory when the chat starts, at its highest and at the end (goal: the end within 1 MB of the
// start), passes per second of wall time, and the checks that a week leaves the counters right: the
// room clock, the level offset after arrows on every day, the room's count.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "console/memory_console_test_support.h"
#include "console/streams.h"
#include "driver/chat_loop.h"
#include "driver/run_state.h"
#include "phrases/loader.h"
#include "room/chat.h"
#include "text/random.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
constexpr double kMemoryGoalMb = 1.0;
constexpr int kArrowsUpEachDay = 3;
constexpr int kArrowsDownAtTheEnd = 4;
constexpr int kHighestOffset = 10;  // the arrows stop there

double resident_mb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
  return 0;
}

// What the chat loop reports after each of its passes, slept-through ones included: the passes, the
// room events (one at the start of each pass that finds the countdown run out), and the memory,
// sampled every few room minutes so that a rise shows while the week runs.
struct LoopCounts {
  static constexpr std::int64_t kSampleEveryMs = 10 * 60 * 1000;

  void after_pass(long pass, const velmora::RunState& state, const velmora::MemoryConsole& console) {
    passes = pass;
    if (state.countdown == 0 && !state.quit) ++events;
    if (console.now_ms() >= next_sample_ms) {
      highest_mb = std::max(highest_mb, resident_mb());
      ++samples;
      next_sample_ms = console.now_ms() + kSampleEveryMs;
    }
  }

  std::int64_t passes = 0;
  std::int64_t events = velmora::kFirstEventCountdown == 0 ? 1 : 0;
  std::int64_t samples = 0;
  std::int64_t next_sample_ms = 0;
  double highest_mb = 0;
};

// The keys of a week of `days` days: Up arrows every day, a few Down arrows before the end, then the
// quit line.
void type_the_week(velmora::MemoryConsole& console, int days) {
  const auto arrow = [&](std::int64_t at_ms, int scan) {
    console.add_key(at_ms, velmora::kKeyExtended);
    console.add_key(at_ms, scan);
  };
  const std::int64_t end_ms = days * kDayMs;
  for (int day = 0; day < days; ++day)
    for (int k = 0; k < kArrowsUpEachDay; ++k) arrow(day * kDayMs + kDayMs / 2 + k * 1000, velmora::kScanUp);
  for (int k = 0; k < kArrowsDownAtTheEnd; ++k) arrow(end_ms - kDayMs / 4 + k * 1000, velmora::kScanDown);
  console.add_keys(end_ms, "q\r");
  console.set_time_limit_ms(end_ms + kDayMs);  // a quit that never comes ends the run
}

}  // namespace

int main(int argc, char** argv) {
  const std::string data_file =
      argc > 1 && *argv[1] != '\0' ? argv[1] : VELMORA_SOURCE_DIR "/data/VELMORA.DAT";
  const int days = argc > 2 ? std::atoi(argv[2]) : 7;
  velmora::SilentStreams streams;
  velmora::LoadError error;
  const std::optional<velmora::PhraseDatabase> db = velmora::load_phrase_database(data_file, streams, error);
  if (!db) {
    std::fprintf(stderr, "week_bench: %s\n", velmora::describe(error).c_str());
    return 2;
  }

  velmora::MemoryConsole console;
  velmora::SeededRandom random(20261222);
  velmora::Levels levels;
  velmora::apply_level_offset(levels, 0);
  velmora::Chat chat{console, streams, random, *db, velmora::Room{}, levels};
  while (chat.room.count < 35) velmora::add_random_user(chat.room, random);
  velmora::RunState state;
  state.name = "Viikko Testi";
  state.alias = "VIIKKO";

  const std::int64_t end_ms = days * kDayMs;
  type_the_week(console, days);

  const double start_mb = resident_mb();
  const Clock::time_point start = Clock::now();
  LoopCounts counts;
  velmora::LoopControl control;
  control.after_pass = [&](long pass) { counts.after_pass(pass, state, console); };
  const int status = velmora::run_chat_loop(chat, state, control);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double end_mb = resident_mb();

  const int want_offset = std::min(days * kArrowsUpEachDay, kHighestOffset) - kArrowsDownAtTheEnd;
  velmora::Levels want_levels;
  velmora::apply_level_offset(want_levels, want_offset);
  const bool clock_right = console.now_ms() >= end_ms && console.now_ms() < end_ms + 1000;
  const bool offset_right = state.level_offset == want_offset && chat.levels.current == want_levels.current;
  const bool room_right = chat.room.count >= 1 && chat.room.count <= velmora::kRosterSize;

  std::printf("room time            %.3f days (%lld ms)\n", static_cast<double>(console.now_ms()) / kDayMs,
              static_cast<long long>(console.now_ms()));
  std::printf("passes               %lld (%lld room events, one per %d passes)\n",
              static_cast<long long>(counts.passes), static_cast<long long>(counts.events),
              velmora::kEventInterval);
  std::printf("transcript rows      %lld scrolled\n", static_cast<long long>(console.screen().scrolls()));
  std::printf("wall time            %.1f s: %.0f passes/s, %.0f x room speed\n", seconds,
              static_cast<double>(counts.passes) / seconds,
              static_cast<double>(console.now_ms()) / 1000 / seconds);
  std::printf(
      "memory               start %.2f MB, highest %.2f MB (%lld samples), end %.2f MB: end - start "
      "%+.2f MB (goal: within %.0f MB)\n",
      start_mb, std::max(counts.highest_mb, end_mb), static_cast<long long>(counts.samples), end_mb,
      end_mb - start_mb, kMemoryGoalMb);
  std::printf("checks               status %d; clock %s; level offset %d (want %d) %s; %d users %s\n", status,
              clock_right ? "right" : "WRONG", state.level_offset, want_offset,
              offset_right ? "right" : "WRONG", chat.room.count, room_right ? "right" : "WRONG");
  const bool memory_right = end_mb - start_mb <= kMemoryGoalMb;
  return status == 0 && clock_right && offset_right && room_right && memory_right ? 0 : 1;
}
