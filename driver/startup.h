// The program's entry after the platform is set up: command line, prompts, loading, the room, the loop.
#pragma once

#include <iosfwd>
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
// status 0), a malformed option (status 2), a log file that cannot be opened or a FIFO data file that
// cannot be read (status 1).
struct EarlyEnd {
  int status = 0;
  std::string out;
  std::string error;  // one line for standard error
};

// The run the command line asks for, its log file open and its first line written.
struct PreparedRun {
  RunState state;
  Levels levels;
  std::unique_ptr<TranscriptLog> log;
  std::optional<PhraseDatabase> db;  // loaded before the screen is touched (see load_before_terminal)
  std::optional<ByteBlock> data;     // the data file's bytes, read already when -f names a FIFO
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
// log or the data file is opened here, and read here as the data file; notice hears of each wait
// for its other end.
std::variant<PreparedRun, EarlyEnd> prepare_run(const std::vector<std::string>& args,
                                                const Charset& charset = Charset(),
                                                const FifoWaitNotice& notice = {});

// Loads the data file into run.db, with its loading lines and the empty line after them on standard
// output; program_dir is where the file is looked for beside the program. A file that cannot be
// loaded gives the result that ends the program.
std::optional<RunResult> load_data_file(PreparedRun& run, Streams& streams, const Charset& charset,
                                        const std::string& program_dir);

// load_data_file with standard output not the terminal, before the terminal is made raw: a reader of
// the pipe that shows the loading lines on the terminal (velmora | cat) gets them as lines.
std::optional<RunResult> load_before_terminal(PreparedRun& run, std::ostream& out, const Charset& charset,
                                              const std::string& program_dir);

// From the clearing of the screen to the end of the chat loop. program_dir is where the data file
// is looked for beside the program. The random source is seeded here, with --seed or the time.
RunResult run_prepared(PreparedRun& run, ScreenConsole& console, const StreamSetup& streams, Random& random,
                       const std::string& program_dir, const LoopControl& control = {});

}  // namespace velmora
