/*
 * Recognises help requests and turns the other arguments into settings in a RunState, walking them
 * once from left to right. An argument starting with two dashes goes to apply_long_option, whose
 * result decides whether the walk goes on. Otherwise the second character picks the option and the
 * rest is its value, so a repeated option overwrites the earlier one.
 */
#include "driver/command_line.h"

#include <algorithm>

#include "driver/long_options.h"
#include "phrases/expand.h"
#include "room/input_line.h"
#include "text/ascii_case.h"
#include "text/decimal.h"

namespace velmora {
namespace {

// Converts before cutting, so the limit counts CP437 bytes, one a character: six letters ä are
// twelve bytes in UTF-8 but six here, and fit an alias of nine.
std::string identity_text(std::string_view text, std::size_t limit, const Charset& charset) {
  std::string converted = charset.to_cp437(text);
  if (converted.size() > limit) converted.resize(limit);
  return converted;
}

}  // namespace

bool is_help_request(std::string_view argument) {
  return argument == "/?" || argument == "-?" || equals_ignoring_ascii_case(argument, "/h") ||
         equals_ignoring_ascii_case(argument, "-h") || equals_ignoring_ascii_case(argument, "--help");
}

bool asks_for_help(const std::vector<std::string>& args) {
  return (!args.empty() && is_help_request(args.front())) ||
         std::ranges::any_of(
             args, [](const std::string& arg) { return equals_ignoring_ascii_case(arg, "--help"); });
}

std::string help_text() {
  return std::string(kUsageLine) +
         "\n"
         "  --speed=X   the room's pace, X from 0.1 to 10 (default 1)\n"
         "  --seed=N    seed the random source with N (0 or more) instead of the time\n"
         "  --log=FILE  append the transcript to FILE\n"
         "  --quiet     no bell and no speaker tone\n"
         "  --version   print the version and end\n"
         "  --help      print this help and end\n"
         "In the room, /apua lists the commands and keys.\n"
         "See velmora(6).\n";
}

CommandLineOutcome parse_arguments(const std::vector<std::string>& args, RunState& state, Levels& levels,
                                   const Charset& charset) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // substr(2) below would throw on anything shorter than two characters.
    if (arg.size() < 2) continue;
    if (arg.starts_with("--")) {
      CommandLineOutcome outcome;
      // What earlier arguments set stays in state when this returns early.
      switch (apply_long_option(arg, state, outcome.complaint)) {
        case LongOption::kApplied:
          continue;
        case LongOption::kVersion:
          outcome.request = CommandLineOutcome::kVersion;
          return outcome;
        case LongOption::kMalformed:
          outcome.request = CommandLineOutcome::kMalformed;
          return outcome;
      }
    }
    // The first character is not looked at: xfDATA.TXT names the data file just as -fDATA.TXT
    // does.
    const std::string_view value = std::string_view(arg).substr(2);
    switch (arg[1]) {
      case 'f':
        state.data_file = value;
        state.data_file_given = true;
        break;
      case 'n': {
        // Takes in the words up to the next one that starts with '-', each after one space, even
        // an empty one; a bare -n followed by Testi gives a name with a leading space.
        std::string name(value);
        while (i + 1 < args.size() && !args[i + 1].starts_with('-')) name += " " + args[++i];
        state.name = identity_text(name, kMaxUserName, charset);
        break;
      }
      case 'a':
        state.alias = identity_text(value, kMaxAlias, charset);
        break;
      case 'v':
        state.level_offset = parse_decimal(value);
        apply_level_offset(levels, state.level_offset);
        break;
      default:
        break;
    }
  }
  return {};
}

}  // namespace velmora
