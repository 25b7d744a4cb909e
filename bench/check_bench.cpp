// Figures of velmora-check against its own loader; not a test, it prints them.
//   check_bench [MAX_CATEGORIES] [SECONDS]
//   check_bench --write SHAPE CATEGORIES FILE   writes one file of a shape, to look at or profile
// For each file shape and each size from 1,000 categories doubling up to MAX_CATEGORIES (default
// 128,000): the loader alone and the whole check (load, findings, report), each in a child process
// of its own, with the best time of three runs and the peak memory each adds; the ratio check/loader
// (goal: time at most 3, memory at most 2) and the growth of the check's time per doubling (linear:
// about 2). A shape whose check took longer than SECONDS (default 30) goes no larger.
// Shapes:
//   clean      a tree of categories reached from the level templates, no finding
//   unmatched  the same with one macro per category naming no category: three of four a near miss of
//              a real name (one or two letters changed, left out, added or swapped), one a far one
//   chains     ten chains of categories, each as deep as a tenth of the file, each with a way out
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/in_child.h"
#include "check/check_command.h"
#include "console/streams.h"
#include "phrases/loader.h"
#include "text/random.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts what the report would write, so its formatting is paid for and nothing reaches a disk.
class CountingBuffer : public std::streambuf {
 public:
  std::size_t written = 0;

 protected:
  int_type overflow(int_type c) override {
    ++written;
    return c;
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    written += static_cast<std::size_t>(n);
    return n;
  }
};

// Distinct names of 5 to 10 letters, as an author's words are: no two share a spelling, whatever the
// letter case.
std::vector<std::string> category_names(int count, velmora::Random& random,
                                        std::unordered_set<std::string>& taken) {
  std::vector<std::string> names{"TASOT"};
  taken.insert("TASOT");
  while (static_cast<int>(names.size()) < count) {
    std::string name;
    const int length = 5 + static_cast<int>(random.next() % 6);
    for (int i = 0; i < length; ++i) name += static_cast<char>('A' + random.next() % 26);
    if (taken.insert(name).second) names.push_back(name);
  }
  return names;
}

// A name one or two edits from name: a letter changed, left out, added, or two neighbours swapped.
std::string near_miss(std::string name, velmora::Random& random) {
  const int edits = 1 + static_cast<int>(random.next() % 2);
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = random.next() % (name.size() - 1);
    switch (random.next() % 4) {
      case 0:
        name[at] = static_cast<char>('A' + (name[at] - 'A' + 1 + random.next() % 25) % 26);
        break;
      case 1:
        name.erase(at, 1);
        break;
      case 2:
        name.insert(at, 1, static_cast<char>('A' + random.next() % 26));
        break;
      default:
        std::swap(name[at], name[at + 1]);
    }
  }
  return name;
}

enum class Shape { kClean, kUnmatched, kChains };

void write_file(const std::string& path, Shape shape, int count) {
  velmora::SeededRandom random(static_cast<std::uint64_t>(count));
  std::unordered_set<std::string> taken;
  const std::vector<std::string> names = category_names(count, random, taken);
  std::ofstream out(path, std::ios::binary);
  out << "KATEGORIAT=" << count << "\nTASOT=10\n";
  const int chain = std::max(1, (count - 1 + 9) / 10);
  for (int level = 0; level < 10; ++level) {
    const int first = shape == Shape::kChains ? 1 + level * chain : 1 + level % (count - 1);
    out << "taso " << level << " @" << names[static_cast<std::size_t>(std::min(first, count - 1))] << "@\n";
  }
  for (int c = 1; c < count; ++c) {
    std::vector<std::string> lines;
    if (shape == Shape::kChains) {
      const bool last_of_chain = c % chain == 0 || c + 1 == count;
      if (!last_of_chain) lines.push_back("ja sitten @" + names[static_cast<std::size_t>(c + 1)] + "@");
      lines.push_back("loppu");
    } else {
      for (int child : {2 * c, 2 * c + 1})
        if (child < count)
          lines.push_back("sanoi " + names[static_cast<std::size_t>(child)] + " @" +
                          names[static_cast<std::size_t>(child)] + "@ ja");
      lines.push_back("ei mit\x84\x84n");
      if (shape == Shape::kUnmatched) {
        std::string wrong;
        if (random.next() % 4 == 0) {
          wrong = "KAUKANA" + std::to_string(c);
        } else {
          const auto& original = names[1 + random.next() % static_cast<std::size_t>(count - 1)];
          do {
            wrong = near_miss(original, random);
          } while (taken.contains(wrong));
        }
        lines.push_back("v\x84\x84rin @" + wrong + "@");
      }
    }
    out << names[static_cast<std::size_t>(c)] << '=' << lines.size() << '\n';
    for (const std::string& line : lines) out << line << '\n';
  }
}

struct Run {
  double seconds = 0;
  double peak_mib = 0;  // above the process's own before the run
  std::size_t report_bytes = 0;
};

// Runs what in a child process, so that its peak memory is its own.
template <class What>
std::optional<Run> in_child(What what) {
  const auto figures = bench::in_child<std::size_t>(what);
  if (!figures) return std::nullopt;
  return Run{figures->seconds, figures->peak_bytes / (1024.0 * 1024.0), figures->extra};
}

std::optional<Run> best_of_three(auto what) {
  std::optional<Run> best;
  for (int i = 0; i < 3; ++i) {
    const std::optional<Run> run = in_child(what);
    if (!run) return std::nullopt;
    if (!best || run->seconds < best->seconds) best = Run{run->seconds, best ? best->peak_mib : 0, 0};
    best->peak_mib = std::max(best->peak_mib, run->peak_mib);
    best->report_bytes = run->report_bytes;
  }
  return best;
}

std::optional<Run> load_alone(const std::string& path) {
  return best_of_three([&](std::size_t&) {
    velmora::SilentStreams streams;
    velmora::LoadError error;
    return velmora::load_phrase_database(path, streams, error).has_value();
  });
}

std::optional<Run> whole_check(const std::string& path) {
  return best_of_three([&](std::size_t& report_bytes) {
    CountingBuffer buffer;
    std::ostream out(&buffer), err(&buffer);
    velmora::SeededRandom random(1);
    const int status = velmora::check_main({path}, out, err, random, velmora::Charset());
    report_bytes = buffer.written;
    return status != velmora::kCheckFailed;
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--write") {
    const std::string shape = argv[2];
    write_file(argv[4],
               shape == "clean"    ? Shape::kClean
               : shape == "chains" ? Shape::kChains
                                   : Shape::kUnmatched,
               std::atoi(argv[3]));
    return 0;
  }
  const int max_categories = argc > 1 ? std::atoi(argv[1]) : 128000;
  const double give_up_seconds = argc > 2 ? std::atof(argv[2]) : 30.0;
  const std::string path = "/tmp/check_bench_" + std::to_string(getpid()) + ".dat";
  const struct {
    const char* name;
    Shape shape;
  } shapes[] = {{"clean", Shape::kClean}, {"unmatched", Shape::kUnmatched}, {"chains", Shape::kChains}};
  std::printf("%-9s %10s %8s | %10s %10s %6s %8s | %9s %9s %6s | %s\n", "shape", "categories", "file MB",
              "load ms", "check ms", "ratio", "x/doubl.", "load MiB", "check MiB", "ratio", "report");
  for (const auto& s : shapes) {
    double previous = 0;
    for (int count = 1000; count <= max_categories; count *= 2) {
      write_file(path, s.shape, count);
      std::ifstream sized(path, std::ios::binary | std::ios::ate);
      const double file_mb = static_cast<double>(sized.tellg()) / 1e6;
      const std::optional<Run> load = load_alone(path);
      const std::optional<Run> check = whole_check(path);
      if (!load || !check) {
        std::printf("%-9s %10d: the loader refused the file or a child failed\n", s.name, count);
        break;
      }
      const char* time_goal = check->seconds <= 3 * load->seconds ? "" : " time over 3x";
      const char* memory_goal = check->peak_mib <= 2 * std::max(load->peak_mib, 1.0) ? "" : " memory over 2x";
      std::printf("%-9s %10d %8.2f | %10.1f %10.1f %6.2f %8s | %9.1f %9.1f %6.2f | %zu B%s%s\n", s.name,
                  count, file_mb, load->seconds * 1e3, check->seconds * 1e3, check->seconds / load->seconds,
                  previous > 0 ? std::to_string(check->seconds / previous).substr(0, 4).c_str() : "-",
                  load->peak_mib, check->peak_mib, check->peak_mib / std::max(load->peak_mib, 0.1),
                  check->report_bytes, time_goal, memory_goal);
      previous = check->seconds;
      if (check->seconds > give_up_seconds) {
        std::printf("%-9s (larger sizes left out: this one took over %.0f s)\n", s.name, give_up_seconds);
        break;
      }
    }
  }
  std::remove(path.c_str());
  return 0;
}
