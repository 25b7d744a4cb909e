#include "check/check_command.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <optional>

#include "check/findings.h"
#include "check/samples.h"
#include "phrases/loader.h"

namespace velmora {
namespace {

constexpr const char* kProgram = "velmora-check: ";

struct CheckOptions {
  int samples = 0;
  std::vector<std::string> files;
  bool help = false;
};

std::optional<int> sample_count(std::string_view text) {
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || n < 0) return std::nullopt;
  return n;
}

// Options may stand anywhere before "--"; "-" alone is a file name.
std::optional<CheckOptions> parse_options(const std::vector<std::string>& args, std::string& problem) {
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
        problem = "-s needs a number of 0 or more, not \"" + std::string(value) + "\"";
        return std::nullopt;
      }
      options.samples = *n;
    } else {
      problem = "unknown option " + arg;
      return std::nullopt;
    }
  }
  if (!options.help && options.files.empty()) {
    problem = "no FILE given";
    return std::nullopt;
  }
  return options;
}

int check_file(const std::string& file, const CheckOptions& options, std::ostream& out, std::ostream& err,
               Random& random, bool utf8) {
  SilentStreams quiet;
  LoadError error;
  const std::optional<PhraseDatabase> db = load_phrase_database(file, quiet, error);
  if (!db) {
    // The loader's text on standard error, as the chat shows it; findings and samples stay apart on
    // standard output.
    out.flush();
    err << describe(error) << '\n';
    return kCheckFailed;
  }
  const Diagnostics found = check_database(*db);
  // Findings quote data as glyphs in UTF-8 wherever they go, as the loader's messages do, so an
  // editor reading them gets readable names and no byte of data acts as a control code.
  for (const Diagnostic& d : found)
    out << file << ':' << d.line << ": warning: " << output_text(d.text, true) << '\n';
  if (options.samples > 0) write_samples(out, file, *db, options.samples, random, utf8);
  return found.empty() ? kCheckClean : kCheckWarnings;
}

}  // namespace

int check_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, Random& random,
               bool utf8) {
  std::string problem;
  const std::optional<CheckOptions> options = parse_options(args, problem);
  if (!options) {
    err << kProgram << problem << '\n' << kCheckUsageLine << '\n';
    return kCheckFailed;
  }
  if (options->help) {
    out << kCheckUsageLine << '\n';
    return kCheckClean;
  }
  int status = kCheckClean;
  for (const std::string& file : options->files) {
    try {
      status = std::max(status, check_file(file, *options, out, err, random, utf8));
    } catch (const std::bad_alloc&) {
      out.flush();
      err << file << ": too large to check in the memory there is\n";
      status = kCheckFailed;
    }
  }
  out.flush();
  return status;
}

}  // namespace velmora
