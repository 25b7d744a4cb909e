// The program's entry after the platform is set up: command line, prompts, loading, the room, the loop.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/screen_console.h"
#include "console/streams.h"
#include "driver/chat_loop.h"
#include "driver/run_state.h"
#include "driver/transcript_log.h"
#include "phrases/fifo_file.h"
#include "phrases/phrase_database.h"
#include "room/levels.h"
#include "text/charset.h"
#include "text/random.h"

namespace velmora {

struct RunResult {
  int status = 0;
  std::string error;  // one line for standard error, shown after the terminal is restored
};

// The program ends before the screen is touched: help or the version (out, for standard output,
// status 0), a malformed option (status 2), a log file that cannot be opened or a data file that
// cannot be loaded (status 1, out the loading lines of the categories before the fault).
struct EarlyEnd {
  int status = 0;
  std::string out;    // code page 437 text
  std::string error;  // one line for standard error
};

// The run the command line asks for, its log file open and its first line written; load_data_file
// adds the phrase database.
struct PreparedRun {
  RunState state;
  Levels levels;
  std::unique_ptr<TranscriptLog> log;
  std::optional<PhraseDatabase> db;
  std::string loading_lines;  // the "Ladataan kategoria" lines and the empty line after them, unwritten
};

// Where standard input and output are (see StandardStreams).
struct StreamSetup {
  bool console_out;
  bool console_in;
  std::istream& in;
  std::ostream& out;
  Charset charset{};  // of the real streams' text
};

// args are the arguments after the program name, their names and the log in charset. A FIFO as the
// log is opened here; notice hears of a wait for its reader.
std::variant<PreparedRun, EarlyEnd> prepare_run(const std::vector<std::string>& args,
                                                const Charset& charset = Charset(),
                                                const FifoWaitNotice& notice = {});

// Loads the data file into run.db before the terminal is touched: the file -f names, else the one
// find_data_file finds (program_dir is the program's folder). Its loading lines are kept in the run
// for write_loading_lines. notice hears of a wait for the writer of a FIFO or pipe. A file that
// cannot be loaded gives the end of the program.
std::optional<EarlyEnd> load_data_file(PreparedRun& run, const Charset& charset,
                                       const std::string& program_dir, const FifoWaitNotice& notice = {});

// Writes the run's loading lines to standard output, once: after the prompts when they are drawn on
// the terminal, before the terminal is made raw when standard output goes elsewhere, so that a reader
// that shows them on the terminal (velmora | cat) shows them as lines.
void write_loading_lines(PreparedRun& run, Streams& streams);

// From the clearing of the screen to the end of the chat loop, for a run whose data file is loaded.
// The random source is seeded here, with --seed or the time.
RunResult run_prepared(PreparedRun& run, ScreenConsole& console, const StreamSetup& streams, Random& random,
                       const LoopControl& control = {});

}  // namespace velmora
