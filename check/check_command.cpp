#include "check/check_command.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <optional>

#include "check/answer_report.h"
#include "check/findings.h"
#include "check/graph_dot.h"
#include "check/name_match.h"
#include "check/samples.h"
#include "console/standard_output.h"
#include "console/streams.h"
#include "phrases/fifo_file.h"
#include "phrases/loader.h"
#include "text/decimal.h"
#include "text/quote.h"
#include "text/text_format.h"

namespace velmora {
namespace {

constexpr std::string_view kProgramName = "velmora-check";

struct CheckOptions {
  int samples = 0;
  std::optional<std::uint64_t> seed;
  bool dot = false;
  std::vector<std::string> answers;  // --answer's texts, as given
  std::vector<std::string> files;
  bool help = false;
  bool version = false;
};

std::optional<int> sample_count(std::string_view text) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || n < 0) return std::nullopt;
  return n;
}

// Options may stand anywhere before "--"; "-" alone is a file name. A malformed value of a long option
// is a problem of one line (usage_too false).
std::optional<CheckOptions> parse_options(const std::vector<std::string>& args, const Charset& charset,
                                          std::string& problem, bool& usage_too) {
  usage_too = true;
  CheckOptions options;
  bool only_files = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.empty()) {
      problem = "a FILE name is empty";  // the loader's hint for an empty name speaks of the chat's -f
      return std::nullopt;
    } else if (only_files || arg.size() < 2 || arg[0] != '-') {
      options.files.push_back(arg);
    } else if (arg == "--") {
      only_files = true;
    } else if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--dot") {
      options.dot = true;
    } else if (arg.starts_with("--answer=")) {
      options.answers.push_back(arg.substr(9));
    } else if (arg.starts_with("--seed=")) {
      options.seed = parse_whole_number(std::string_view(arg).substr(7));
      if (!options.seed) {
        problem = "--seed needs a decimal number from 0 to 18446744073709551615, not " +
                  quote_word(std::string_view(arg).substr(7), charset);
        usage_too = false;
        return std::nullopt;
      }
    } else if (arg.starts_with("-s")) {
      std::string_view value = std::string_view(arg).substr(2);
      if (value.empty()) {
        if (i + 1 == args.size()) {
          problem = "-s needs a number";
          return std::nullopt;
        }
        value = args[++i];
      }
      const std::optional<int> n = sample_count(value);
      if (!n) {
        problem = "-s needs a number of 0 or more, not " + quote_word(value, charset);
        return std::nullopt;
      }
      options.samples = *n;
    } else {
      problem = "unknown option " + quote_name(arg, charset);
      return std::nullopt;
    }
  }
  if (options.dot && options.samples > 0) {
    problem = "--dot writes the graph alone, without -s samples";
    return std::nullopt;
  }
  if (!options.answers.empty() && (options.dot || options.samples > 0)) {
    problem = "--answer writes its answers alone, without --dot or -s samples";
    return std::nullopt;
  }
  if (!options.help && !options.version && options.files.empty()) {
    problem = "no FILE given";
    return std::nullopt;
  }
  return options;
}

// "FILE:LINE: error: what" (or "FILE: error: what" without a line), then a line
// "FILE:LINE: note: what" for each note: the file name as its bytes, quoted if need be, and the
// loader's UTF-8 words in charset.
std::string refusal_line(const LoadError& error, const Charset& charset) {
  std::string line = quote_name(error.file, charset);
  if (error.line > 0) line += ':' + std::to_string(error.line);
  line += ": error: " + charset.from_utf8(error.what);
  for (const LoadNote& note : error.notes)
    line += '\n' + quote_name(error.file, charset) + ':' + std::to_string(note.line) +
            ": note: " + charset.from_utf8(note.what);
  return line;
}

// "FILE:LINE: warning: what" for each finding. The findings quote data as glyphs, so no byte of data acts
// as a control code. Written in pieces of about kReportPiece bytes, each made in one string. Before the
// first macro naming no category past those that were looked for a suggestion, a note says so.
void write_findings(std::ostream& out, const std::string& file, const Findings& found,
                    const PhraseDatabase& db, const Charset& charset) {
  constexpr std::size_t kReportPiece = 1 << 16;
  std::string piece, text;
  std::size_t unmatched = 0;
  for (const Finding& finding : found) {
    if (finding.kind == FindingKind::kUnmatchedMacro && ++unmatched == kMostSuggestedNames + 1)
      append_format(piece,
                    "%s:%d: note: no \"did you mean\" from here on: only the first %d macros naming no "
                    "category get one\n",
                    {file, finding.line, static_cast<int>(kMostSuggestedNames)});
    text.clear();
    append_finding_text(text, finding, db);
    append_format(piece, "%s:%d: warning: ", {file, finding.line});
    charset.append_glyph_text(piece, text);
    piece += '\n';
    if (piece.size() >= kReportPiece) {
      out << piece;
      piece.clear();
    }
  }
  out << piece;
}

// As the chat loads a data file, with a line on err while a FIFO or pipe has nothing written to it.
std::optional<PhraseDatabase> load_to_check(const std::string& file, std::ostream& err,
                                            const Charset& charset, LoadError& error) {
  SilentStreams no_loading_lines;
  return load_phrase_database(file, no_loading_lines, error, [&] {
    err << kProgramName << ": " << charset.from_utf8(fifo_wait_line(file, charset, "write")) << std::endl;
  });
}

int check_file(const std::string& file, const CheckOptions& options, std::ostream& out, std::ostream& err,
               Random& random, const Charset& charset) {
  LoadError error;
  const std::optional<PhraseDatabase> db = load_to_check(file, err, charset, error);
  if (!db) {
    // On standard error, so that findings and samples stay apart on standard output.
    out.flush();
    err << refusal_line(error, charset) << '\n';
    return kCheckFailed;
  }
  if (!options.answers.empty()) {
    std::vector<TypedText> texts;
    for (const std::string& text : options.answers)
      texts.push_back({charset.to_cp437(text), quote_word(text, charset)});
    const bool answered = write_answers(out, quote_name(file, charset), *db, texts, random, charset);
    return answered ? kCheckClean : kCheckWarnings;
  }
  const Findings found = check_database(*db);
  if (options.dot) {
    write_dot(out, *db, file);
    return found.empty() ? kCheckClean : kCheckWarnings;
  }
  const std::string name = quote_name(file, charset);
  write_findings(out, name, found, *db, charset);
  if (options.samples > 0) write_samples(out, name, *db, options.samples, random, charset);
  return found.empty() ? kCheckClean : kCheckWarnings;
}

}  // namespace

int check_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Random& random,
               const Charset& charset) {
  std::string problem;
  bool usage_too = true;
  const std::optional<CheckOptions> options = parse_options(args, charset, problem, usage_too);
  if (!options) {
    err << kProgramName << ": " << problem << '\n';
    if (usage_too) err << kCheckUsageLine << '\n';
    return kCheckFailed;
  }
  if (options->help || options->version) {
    out << (options->help ? kCheckUsageLine : "velmora-check " VELMORA_VERSION) << '\n';
    return flush_or_report(out, err, kProgramName) ? kCheckClean : kCheckFailed;
  }
  std::optional<SeededRandom> seeded;
  if (options->seed) seeded.emplace(*options->seed);
  Random& samples_random = seeded ? static_cast<Random&>(*seeded) : random;
  int status = kCheckClean;
  for (const std::string& file : options->files) {
    try {
      status = std::max(status, check_file(file, *options, out, err, samples_random, charset));
    } catch (const std::bad_alloc&) {
      out.flush();
      err << quote_name(file, charset) << ": error: too large to check in the memory there is\n";
      status = kCheckFailed;
    }
    // Lost output ends the run: the rest of the report would be lost too.
    if (!flush_or_report(out, err, kProgramName)) return kCheckFailed;
  }
  return status;
}

}  // namespace velmora
