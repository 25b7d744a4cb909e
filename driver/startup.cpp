#include "driver/startup.h"

#include <ctime>
#include <optional>

#include "console/colours.h"
#include "console/streams.h"
#include "driver/chat_loop.h"
#include "driver/command_line.h"
#include "driver/data_file.h"
#include "driver/quiet_console.h"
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

RunResult run_chat(PreparedRun& run, Console& console, Streams& streams, Random& random,
                   const std::string& program_dir, const LoopControl& control) {
  RunState& state = run.state;
  console.clear_screen();
  console.set_text_attr(kAttrLightRed);
  if (state.name.empty()) ask(console, streams, "Anna nimesi: ", state.name, kMaxUserName);
  if (state.alias.empty()) ask(console, streams, "Anna aliaksesi: ", state.alias, kMaxAlias);

  const std::string path =
      state.data_file_given ? state.data_file : find_data_file(state.data_file, program_dir);
  LoadError error;
  const std::optional<PhraseDatabase> db = load_phrase_database(path, streams, error);
  if (!db) {
    LoadError shown = error;  // the file name as the user may not have meant it: quoted if need be
    shown.file = quote_name(error.file);
    return {1, "velmora: " + describe(shown)};
  }

  random.seed(state.seed.value_or(static_cast<std::uint64_t>(std::time(nullptr))));
  Chat chat{console, streams, random, *db, Room{}, run.levels};
  const int size = random.next() % 30 + 20;
  while (chat.room.count < size) add_random_user(chat.room, random);
  streams.write_out("\n");
  print_narrow_window_notice(console);
  return {run_chat_loop(chat, state, control), {}};
}

}  // namespace

std::variant<PreparedRun, EarlyEnd> prepare_run(const std::vector<std::string>& args,
                                                const Charset& charset) {
  if (!args.empty() && is_help_request(args.front())) return EarlyEnd{0, std::string(kUsageLine) + "\n", {}};
  PreparedRun run;
  apply_level_offset(run.levels, 0);
  const CommandLineOutcome outcome = parse_arguments(args, run.state, run.levels, charset);
  if (outcome.request == CommandLineOutcome::kVersion) return EarlyEnd{0, version_line() + "\n", {}};
  if (outcome.request == CommandLineOutcome::kMalformed)
    return EarlyEnd{kStatusMalformed, {}, outcome.complaint};
  if (run.state.log_file) {
    // The log's first line names the seed, so a run without --seed takes its seed now.
    const std::time_t now = std::time(nullptr);
    if (!run.state.seed) run.state.seed = static_cast<std::uint64_t>(now);
    std::string error;
    run.log = TranscriptLog::open(*run.state.log_file, now, *run.state.seed, charset, error);
    if (!run.log) return EarlyEnd{1, {}, "velmora: " + error};
  }
  return run;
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
  RunResult result = run_chat(run, shown, streams, random, program_dir, control);
  logging.reset();  // the last rows are written before the log's error is looked at
  if (result.error.empty() && run.log && !run.log->error().empty())
    result = {1, "velmora: " + run.log->error()};
  return result;
}

RunResult run_velmora(const std::vector<std::string>& args, ScreenConsole& console, const StreamSetup& setup,
                      Random& random, const std::string& program_dir, const LoopControl& control) {
  std::variant<PreparedRun, EarlyEnd> prepared = prepare_run(args, setup.charset);
  if (EarlyEnd* end = std::get_if<EarlyEnd>(&prepared)) {
    StandardStreams streams(console, setup.console_out, setup.console_in, setup.in, setup.out, setup.charset);
    streams.write_out(end->out);
    streams.flush_out();
    return {end->status, end->error};
  }
  return run_prepared(std::get<PreparedRun>(prepared), console, setup, random, program_dir, control);
}

}  // namespace velmora
