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
#include "room/transcript.h"
#include "text/quote.h"

namespace velmora {
namespace {

constexpr int kStatusMalformed = 2;

void ask(Console& console, Streams& streams, TextFormat prompt, std::string& answer, std::size_t limit) {
  console.write_text(prompt);
  streams.flush_out();
  if (!streams.read_answer(answer, limit)) answer.clear();
}

RunResult run_chat(PreparedRun& run, Console& console, Streams& streams, const Charset& charset,
                   Random& random, const std::string& program_dir, const LoopControl& control) {
  RunState& state = run.state;
  console.clear_screen();
  console.set_text_attr(kAttrLightRed);
  if (state.name.empty()) ask(console, streams, "Anna nimesi: ", state.name, kMaxUserName);
  if (state.alias.empty()) ask(console, streams, "Anna aliaksesi: ", state.alias, kMaxAlias);
  if (!run.db) {
    if (std::optional<RunResult> refused = load_data_file(run, streams, charset, program_dir))
      return *refused;
  }

  const std::uint64_t seed = state.seed.value_or(static_cast<std::uint64_t>(std::time(nullptr)));
  random.seed(seed);
  Chat chat{console, streams, random, *run.db, Room{}, run.levels};
  // The answers' source is seeded from the same seed but takes no draw from the room's.
  chat.answers.random.seed(derived_seed(seed));
  const int size = random.next() % 30 + 20;
  while (chat.room.count < size) add_random_user(chat.room, random);
  print_narrow_window_notice(console);
  return {run_chat_loop(chat, state, control), {}};
}

}  // namespace

std::variant<PreparedRun, EarlyEnd> prepare_run(const std::vector<std::string>& args, const Charset& charset,
                                                const FifoWaitNotice& notice) {
  if (asks_for_help(args)) return EarlyEnd{0, help_text(), {}};
  PreparedRun run;
  apply_level_offset(run.levels, 0);
  const CommandLineOutcome outcome = parse_arguments(args, run.state, run.levels, charset);
  if (outcome.request == CommandLineOutcome::kVersion) return EarlyEnd{0, version_line() + "\n", {}};
  if (outcome.request == CommandLineOutcome::kMalformed)
    return EarlyEnd{kStatusMalformed, {}, outcome.complaint};
  const FifoWaitNotice said = [&](const std::string& line) {
    if (notice) notice(error_line(line));
  };
  if (run.state.log_file) {
    // The log's first line names the seed, so a run without --seed takes its seed now.
    const std::time_t now = std::time(nullptr);
    if (!run.state.seed) run.state.seed = static_cast<std::uint64_t>(now);
    std::string error;
    run.log = TranscriptLog::open(*run.state.log_file, now, *run.state.seed, charset, error, said);
    if (!run.log) return EarlyEnd{1, {}, error_line(error)};
  }
  if (run.state.data_file_given && is_fifo(run.state.data_file)) {
    std::string reason;
    run.data = read_fifo(run.state.data_file, charset, said, reason);
    if (!run.data)
      return EarlyEnd{1, {}, error_line(quote_name_utf8(run.state.data_file, charset) + ": " + reason)};
  }
  return run;
}

std::optional<RunResult> load_data_file(PreparedRun& run, Streams& streams, const Charset& charset,
                                        const std::string& program_dir) {
  const RunState& state = run.state;
  const std::optional<std::string> path =
      state.data_file_given ? state.data_file : find_data_file(state.data_file, program_dir);
  if (!path) return RunResult{1, error_line(not_found_text(state.data_file, program_dir))};
  LoadError error;
  std::optional<PhraseDatabase> db = run.data ? load_phrase_bytes(run.data->view(), *path, streams, error)
                                              : load_phrase_database(*path, streams, error);
  if (!db) {
    LoadError shown = error;  // the file name as the user may not have meant it: quoted if need be
    shown.file = quote_name_utf8(error.file, charset);
    return RunResult{1, error_line(describe(shown))};
  }
  run.db.emplace(std::move(*db));
  streams.write_out("\n");
  return std::nullopt;
}

std::optional<RunResult> load_before_terminal(PreparedRun& run, std::ostream& out, const Charset& charset,
                                              const std::string& program_dir) {
  OutputStreams streams(out, charset);
  std::optional<RunResult> refused = load_data_file(run, streams, charset, program_dir);
  streams.flush_out();
  return refused;
}

namespace {

// --log: each screen row goes to the log once it is finished, the last ones when the run ends.
class RowsToLog {
 public:
  RowsToLog(ScreenConsole& console, TranscriptLog& log) : console_(console) {
    console.report_finished_rows([&log](std::string_view row) { log.write_row(row); });
  }
  ~RowsToLog() {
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
                       const std::string& program_dir, const LoopControl& control) {
  std::optional<RowsToLog> logging;
  if (run.log) logging.emplace(console, *run.log);
  std::optional<QuietConsole> quiet;
  if (run.state.quiet) quiet.emplace(console);
  Console& shown = quiet ? static_cast<Console&>(*quiet) : console;

  StandardStreams streams(shown, setup.console_out, setup.console_in, setup.in, setup.out, setup.charset);
  RunResult result = run_chat(run, shown, streams, setup.charset, random, program_dir, control);
  logging.reset();  // the last rows are written before the log's error is looked at
  if (!run.log) return result;
  run.log->finish();
  if (result.error.empty() && !run.log->error().empty()) result = {1, error_line(run.log->error())};
  return result;
}

}  // namespace velmora
