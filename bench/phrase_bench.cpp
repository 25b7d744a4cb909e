// Figures of the phrase engine; not a test, it prints them.
//   phrase_bench [DATAFILE]
// 1. Generated data files of 10^5 lines, LF and CR LF, code page 437 and UTF-8: load time beside the
//    least a loader that keeps the text can do (the whole file read into fresh memory and its lines
//    counted with memchr; goal: at most 3 times that), and the peak memory of loading beside the file
//    size (goal: at most twice the file and 2 MB), each in a child process of its own.
// 2. 100,000 messages expanded (and wrapped) from it at mixed levels: time per message.
// 3. A hostile file (many same-length names, lines full of unmatched and doubling macros): time
//    per message, which the expansion bounds must keep small.
// 4. DATAFILE (default: the shipped file): exact repeats over 500 messages at mixed levels, and the
//    length of the messages of each level.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench/in_child.h"
#include "console/streams.h"
#include "phrases/expand.h"
#include "phrases/loader.h"
#include "phrases/wrap.h"
#include "text/random.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

const char* const kWords[] = {"moi",   "kahvi",    "sää",    "tänään", "mökille", "joo",   "kone", "pizzaa",
                              "hyvä",  "huomenna", "kanava", "linja",  "peli",    "ihan",  "jees", "väsyttää",
                              "sauna", "ilta",     "kaikki", "mitä",   "kuuluu",  "öisin", "levy", "bändi"};

// A data file of exactly `lines` physical lines: 1,000 categories, the first of ten templates, the
// others of phrase lines with up to two macros; comment lines fill up to the total.
std::string generated_file(int lines, bool utf8) {
  velmora::SeededRandom random(42);
  constexpr int kCategories = 1000;
  const int phrase_lines = (lines - 1 - kCategories - 10) / (kCategories - 1);
  std::string text = "KATEGORIAT=" + std::to_string(kCategories) + "\n";
  int written = 1;
  text += "TASOT=10\n";
  for (int level = 0; level < 10; ++level) {
    std::string line;
    for (int m = 0; m <= level / 2; ++m)
      line += "@C" + std::to_string(1 + random.next() % (kCategories - 1)) + "@ ";
    text += line + "\n";
  }
  written += 11;
  for (int c = 1; c < kCategories; ++c) {
    // Appended piece by piece: a temporary built from a literal draws a false overlap warning at -O3.
    text += c % 2 ? "C" : "c";
    text += std::to_string(c) + "=" + std::to_string(phrase_lines) + "\n";
    ++written;
    for (int k = 0; k < phrase_lines; ++k) {
      std::string line;
      const int words = 4 + random.next() % 10;
      for (int w = 0; w < words; ++w) {
        if (w) line += ' ';
        line += kWords[random.next() % (sizeof kWords / sizeof kWords[0])];
      }
      if (random.next() % 4 == 0) line += " @c" + std::to_string(1 + random.next() % (kCategories - 1)) + "@";
      if (random.next() % 8 == 0) line += " @nimeton@";
      text += line + "\n";
      ++written;
    }
  }
  while (written < lines) {
    text += "; kommentti\n";
    ++written;
  }
  if (utf8) return text;
  std::string cp437;  // the words are UTF-8 in the source: ä and ö to their code page 437 bytes
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "ä") == 0) {
      cp437 += '\x84';
      ++i;
    } else if (text.compare(i, 2, "ö") == 0) {
      cp437 += '\x94';
      ++i;
    } else {
      cp437 += text[i];
    }
  }
  return cp437;
}

std::string write_temp(const std::string& name, const std::string& bytes) {
  const std::string path = "/tmp/phrase_bench_" + std::to_string(getpid()) + "_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::optional<velmora::PhraseDatabase> load(const std::string& path) {
  velmora::SilentStreams streams;
  velmora::LoadError error;
  std::optional<velmora::PhraseDatabase> db = velmora::load_phrase_database(path, streams, error);
  if (!db) std::printf("  refused: %s\n", velmora::describe(error).c_str());
  return db;
}

// The best of a few runs: the least disturbed by the rest of the machine.
constexpr int kRuns = 5;

struct LoadFigures {
  double seconds = 0;
  double peak_bytes = 0;  // growth of the peak resident memory while loading
};

// Loads in a child process, so that its peak memory is the load's alone; the child keeps the database
// until it exits, as the program does.
LoadFigures load_in_child(const std::string& path) {
  struct Nothing {};
  const auto figures = bench::in_child<Nothing>([&](Nothing&) { return load(path).has_value(); });
  if (!figures) return {-1, 0};
  return {figures->seconds, figures->peak_bytes};
}

// The reference: the whole file read into a block of fresh memory and its lines counted with memchr.
double reference_in_child(const std::string& path) {
  struct Nothing {};
  const auto figures = bench::in_child<Nothing>([&](Nothing&) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) return false;
    const auto size = static_cast<std::size_t>(status.st_size);
    char* const text = static_cast<char*>(std::malloc(size + 1));
    std::size_t got = 0;
    for (ssize_t n; got < size && (n = read(fd, text + got, size - got)) > 0;)
      got += static_cast<std::size_t>(n);
    close(fd);
    std::size_t lines = 0;
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '\n', text + got - at))); ++at)
      ++lines;
    std::free(text);
    return got == size && lines > 0;
  });
  return figures ? figures->seconds : -1;
}

std::string with_crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Load time beside the reference, peak memory beside the file, for one file shape.
void measure_load(int lines, bool utf8, bool crlf) {
  std::string path;
  std::size_t file_bytes = 0;
  {
    std::string text = generated_file(lines, utf8);
    if (crlf) text = with_crlf(text);
    file_bytes = text.size();
    path = write_temp("load.dat", text);
  }
  LoadFigures best{1e9, 0};
  double reference = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    reference = std::min(reference, reference_in_child(path));
    const LoadFigures figures = load_in_child(path);
    if (figures.seconds < 0) {
      std::remove(path.c_str());
      return;
    }
    best.seconds = std::min(best.seconds, figures.seconds);
    best.peak_bytes = std::max(best.peak_bytes, figures.peak_bytes);
  }
  std::remove(path.c_str());
  const double file_mb = static_cast<double>(file_bytes) / 1e6;
  const double ratio = best.seconds / reference;
  const double memory_goal_mb = 2 * file_mb + 2.0;
  std::printf(
      "  %7d lines %-5s %-5s %4.1f MB: load %6.2f ms, reference %5.2f ms, ratio %4.2f (goal 3: %s) | peak "
      "memory +%5.1f MB (goal 2 x file + 2 MB = %4.1f MB: %s)\n",
      lines, utf8 ? "UTF-8" : "cp437", crlf ? "CR LF" : "LF", file_mb, best.seconds * 1e3, reference * 1e3,
      ratio, ratio <= 3 ? "met" : "missed", best.peak_bytes / 1e6, memory_goal_mb,
      best.peak_bytes / 1e6 <= memory_goal_mb ? "met" : "missed");
  std::fflush(stdout);
}

void measure_expansion(const char* label, const velmora::PhraseDatabase& db, int messages) {
  velmora::SeededRandom random(7);
  std::size_t characters = 0;
  Clock::time_point start = Clock::now();
  for (int n = 0; n < messages; ++n) {
    std::string message;
    velmora::expand_template(message, velmora::level_template(db, random.next() % 10), db, random);
    characters += message.size();
  }
  const double expand_seconds = seconds_since(start);
  start = Clock::now();
  for (int n = 0; n < messages; ++n) {
    std::string line(18, 'h');
    velmora::render_level_message(line, random.next() % 10, db, random);
  }
  const double render_seconds = seconds_since(start);
  std::printf(
      "  %-9s %d messages: expand %7.0f ns per message (%.0f characters on average), expand and wrap %7.0f "
      "ns\n",
      label, messages, expand_seconds * 1e9 / messages, static_cast<double>(characters) / messages,
      render_seconds * 1e9 / messages);
}

// Many categories of one name length and lines that do nothing but look up names: each matched
// macro doubles, each line holds as many unmatched macros as fit.
std::string hostile_file(int categories) {
  std::string text = "K=" + std::to_string(categories + 1) + "\nTASOT=10\n";
  for (int level = 0; level < 10; ++level) text += "@Q0000@\n";
  std::string line = "@Q0000@@Q0000@";
  while (line.size() + 7 <= 253) line += "@X9999@";
  text += "Q0000=1\n" + line + "\n";
  for (int c = 1; c < categories; ++c) {
    char name[16];
    std::snprintf(name, sizeof name, "R%04d", c % 10000);
    text += std::string(name) + "=1\nx\n";
  }
  return text;
}

void shipped_figures(const std::string& path) {
  const std::optional<velmora::PhraseDatabase> db = load(path);
  if (!db) return;
  constexpr int kSeeds = 200;
  int worst = 0;
  long total = 0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    velmora::SeededRandom random(static_cast<std::uint64_t>(seed));
    std::set<std::string> seen;
    int repeats = 0;
    for (int n = 0; n < 500; ++n) {
      std::string message;
      velmora::expand_template(message, velmora::level_template(*db, random.next() % 10), *db, random);
      if (!seen.insert(message).second) ++repeats;
    }
    worst = std::max(worst, repeats);
    total += repeats;
  }
  std::printf(
      "  exact repeats over 500 messages at levels drawn 0-9, %d seeds: mean %.1f (%.1f %%), worst %d (%.1f "
      "%%)\n",
      kSeeds, static_cast<double>(total) / kSeeds, total * 100.0 / (kSeeds * 500.0), worst, worst / 5.0);
  velmora::SeededRandom random(99);
  for (int level = 0; level < 10; ++level) {
    constexpr int kMessages = 2000;
    long characters = 0;
    int wrapped = 0;
    std::size_t longest = 0;
    for (int n = 0; n < kMessages; ++n) {
      std::string message;
      velmora::expand_template(message, velmora::level_template(*db, level), *db, random);
      characters += static_cast<long>(message.size());
      longest = std::max(longest, message.size());
      if (message.size() > velmora::kMessageWidth) ++wrapped;
    }
    std::printf("  level %d: %5.1f characters on average, longest %3zu, %5.1f %% wrap to a second row\n",
                level, static_cast<double>(characters) / kMessages, longest, wrapped * 100.0 / kMessages);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string shipped = argc > 1 ? argv[1] : VELMORA_SOURCE_DIR "/data/VELMORA.DAT";
  constexpr int kLines = 100000;

  std::printf("Loading generated data files (best of %d loads, each in a process of its own)\n", kRuns);
  for (bool utf8 : {false, true})
    for (bool crlf : {false, true}) measure_load(kLines, utf8, crlf);

  std::printf("Generated data file of %d lines\n", kLines);
  const std::string cp437_path = write_temp("cp437.dat", generated_file(kLines, false));
  if (const std::optional<velmora::PhraseDatabase> db = load(cp437_path))
    measure_expansion("generated", *db, 100000);
  std::remove(cp437_path.c_str());

  std::printf("Hostile data file\n");
  for (int categories : {100, 10000, 40000}) {
    const std::string hostile_path = write_temp("hostile.dat", hostile_file(categories));
    if (const std::optional<velmora::PhraseDatabase> db = load(hostile_path)) {
      const std::string label = std::to_string(categories) + " cat.";
      measure_expansion(label.c_str(), *db, categories >= 10000 ? 3 : 100);
    }
    std::remove(hostile_path.c_str());
  }

  std::printf("Data file %s\n", shipped.c_str());
  shipped_figures(shipped);
  return 0;
}
