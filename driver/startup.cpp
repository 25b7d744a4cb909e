/*
 * Takes a run from its arguments to its end in three steps that share one PreparedRun. prepare_run
 * parses the arguments and opens the log, load_data_file fills run.db and keeps the loading lines,
 * and run_prepared draws the screen and runs the chat loop. The first two can end the program
 * early, handing back a status and texts instead of writing to the console. run_chat dereferences
 * run.db unchecked, so run_prepared needs a load_data_file that succeeded before it.
 */
#include "driver/startup.h"

#include <ctime>
#include <optional>

#include "console/colours.h"
#include "console/quiet_console.h"
#include "console/streams.h"
#include "driver/chat_loop.h"
#include "driver/command_line.h"
#include "driver/data_file.h"
#include "driver/program_name.h"
#include "phrases/expand.h"
#include "phrases/loader.h"
#include "room/input_line.h"
#include "room/local_notice.h"
#include "text/quote.h"

namespace velmora {
namespace {

constexpr int kStatusMalformed = 2;

// The flush comes before the read, so the prompt is out while the program waits. A read that fails
// clears whatever it left, so end of input counts as an empty answer.
void ask(Console& console, Streams& streams, TextFormat prompt, std::string& answer, std::size_t limit) {
  console.write_text(prompt);
  streams.flush_out();
  if (!streams.read_answer(answer, limit)) answer.clear();
}

// Standard output kept in memory: the loading lines, written once the prompts are answered.
class KeptOutput : public Streams {
 public:
  explicit KeptOutput(std::string& text) : text_(text) {}
  void write_out(std::string_view text) override { text_ += text; }
  void flush_out() override {}
  bool read_answer(std::string&, std::size_t) override { return false; }

 private:
  // Only a reference: the string must outlive this object, which is why load_data_file declares
  // lines before kept.
  std::string& text_;
};

RunResult run_chat(PreparedRun& run, Console& console, Streams& streams, Random& random,
                   const LoopControl& control) {
  RunState& state = run.state;
  console.clear_screen();
  console.set_text_attr(kAttrLightRed);
  if (state.name.empty()) ask(console, streams, "Anna nimesi: ", state.name, kMaxUserName);
  if (state.alias.empty()) ask(console, streams, "Anna aliaksesi: ", state.alias, kMaxAlias);
  write_loading_lines(run, streams);

  // With a log, prepare_run has set the seed already, so the room matches the seed in the log's
  // first line. Only a run with neither log nor --seed takes the time here.
  const std::uint64_t seed = state.seed.value_or(static_cast<std::uint64_t>(std::time(nullptr)));
  random.seed(seed);
  Chat chat{console, streams, random, *run.db, Room{}, run.levels};
  // The answers' source is seeded from the same seed but takes no draw from the room's.
  chat.answers.random.seed(derived_seed(seed));
  // A draw of 0 gives 20 users, 29 gives 49, and 30 gives 20 again. The size is drawn before the
  // users, so changing this order changes the room a given seed makes.
  const int size = random.next() % 30 + 20;
  while (chat.room.count < size) add_random_user(chat.room, random);
  print_narrow_window_notice(console);
  return {run_chat_loop(chat, state, control), {}};
}

}  // namespace

std::variant<PreparedRun, EarlyEnd> prepare_run(const std::vector<std::string>& args, const Charset& charset,
                                                const FifoWaitNotice& notice) {
  // Looked for before parsing, so a malformed option beside the help word brings no complaint.
  if (asks_for_help(args)) return EarlyEnd{0, help_text(), {}};
  PreparedRun run;
  apply_level_offset(run.levels, 0);
  const CommandLineOutcome outcome = parse_arguments(args, run.state, run.levels, charset);
  if (outcome.request == CommandLineOutcome::kVersion) return EarlyEnd{0, version_line() + "\n", {}};
  if (outcome.request == CommandLineOutcome::kMalformed)
    return EarlyEnd{kStatusMalformed, {}, outcome.complaint};
  // This wrapper is always callable, even when the caller gave no notice, so the check for an
  // empty one has to be inside it.
  const FifoWaitNotice said = [&](const std::string& line) {
    if (notice) notice(error_line(line));
  };
  if (run.state.log_file) {
    // The log's first line names the seed, so a run without --seed takes its seed now.
    const std::time_t now = std::time(nullptr);
    // The same `now` dates the log's first line, so a seed taken here and that date name the same
    // second.
    if (!run.state.seed) run.state.seed = static_cast<std::uint64_t>(now);
    std::string error;
    run.log = TranscriptLog::open(*run.state.log_file, now, *run.state.seed, charset, error, said);
    if (!run.log) return EarlyEnd{1, {}, error_line(error)};
  }
  return run;
}

std::optional<EarlyEnd> load_data_file(PreparedRun& run, const Charset& charset,
                                       const std::string& program_dir, const FifoWaitNotice& notice) {
  const RunState& state = run.state;
  // A file named by the user is taken as it stands, with no search, so a wrong name shows up as a
  // load error. Only the default name is searched for.
  const std::optional<std::string> path =
      state.data_file_given ? state.data_file : find_data_file(state.data_file, program_dir);
  if (!path) return EarlyEnd{1, {}, error_line(not_found_text(state.data_file, program_dir))};
  std::string lines;
  KeptOutput kept(lines);
  LoadError error;
  std::optional<PhraseDatabase> db = load_phrase_database(*path, kept, error, [&] {
    if (notice) notice(error_line(fifo_wait_line(*path, charset, "write")));
  });
  if (!db) {
    LoadError shown = error;  // the file name as the user may not have meant it: quoted if need be
    shown.file = quote_name_utf8(error.file, charset);
    // The lines kept up to the failure go out with the error; they show how far loading came.
    return EarlyEnd{1, std::move(lines), error_line(describe(shown))};
  }
  run.db.emplace(std::move(*db));
  run.loading_lines = std::move(lines) + "\n";
  return std::nullopt;
}

void write_loading_lines(PreparedRun& run, Streams& streams) {
  streams.write_out(run.loading_lines);
  // Emptied once written, so a second call would not show the lines again.
  run.loading_lines.clear();
}

namespace {

// --log: each screen row goes to the log once it is finished, the last ones when the run ends.
class RowsToLog {
 public:
  RowsToLog(ScreenConsole& console, TranscriptLog& log) : console_(console) {
    // The console holds on to this callback, which refers to the log, so the log must live until
    // the destructor takes the callback back. Copying is ruled out because the first copy
    // destroyed would end the reports for both.
    console.report_finished_rows([&log](std::string_view row) { log.write_row(row); });
  }
  ~RowsToLog() {
    // Must come before the callback is removed, or the last rows would be finished with nobody to
    // report them to.
    console_.finish_rows();
    console_.report_finished_rows({});
  }
  RowsToLog(const RowsToLog&) = delete;
  RowsToLog& operator=(const RowsToLog&) = delete;

 private:
  ScreenConsole& console_;
};

}  // namespace

RunResult run_prepared(PreparedRun& run, ScreenConsole& console, const StreamSetup& setup, Random& random,
                       const LoopControl& control) {
  std::optional<RowsToLog> logging;
  // The log watches the screen console itself, not the quiet wrapper that the chat may be given
  // below.
  if (run.log) logging.emplace(console, *run.log);
  std::optional<QuietConsole> quiet;
  if (run.state.quiet) quiet.emplace(console);
  Console& shown = quiet ? static_cast<Console&>(*quiet) : console;

  StandardStreams streams(shown, setup.console_out, setup.console_in, setup.in, setup.out, setup.charset);
  RunResult result = run_chat(run, shown, streams, random, control);
  logging.reset();  // the last rows are written before the log's error is looked at
  if (!run.log) return result;
  run.log->finish();
  // An error from the chat itself is kept. Otherwise a log error turns even a run that ended with
  // status 0 into status 1.
  if (result.error.empty() && !run.log->error().empty()) result = {1, error_line(run.log->error())};
  return result;
}

}  // namespace velmora
