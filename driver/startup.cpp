#include "driver/startup.h"

#include <ctime>

#include "console/colours.h"
#include "driver/chat_loop.h"
#include "driver/command_line.h"
#include "driver/data_file.h"
#include "phrases/loader.h"
#include "room/input_line.h"
#include "room/transcript.h"

namespace velmora {
namespace {

void ask(Console& console, Streams& streams, TextFormat prompt, std::string& answer, std::size_t limit) {
  console.write_text(prompt);
  streams.flush_out();
  if (!streams.read_answer(answer, limit)) answer.clear();
}

}  // namespace

RunResult run_velmora(const std::vector<std::string>& args, Console& console, Streams& streams,
                      Random& random, const std::string& program_dir) {
  RunState state;
  if (!args.empty() && is_help_request(args.front())) {
    streams.write_out(kUsageLine);
    streams.write_out("\n");
    streams.flush_out();
    return {};
  }
  Levels levels;
  apply_level_offset(levels, 0);
  parse_arguments(args, state, levels);

  console.clear_screen();
  console.set_text_attr(kAttrLightRed);
  if (state.name.empty()) ask(console, streams, "Anna nimesi: ", state.name, kMaxUserName);
  if (state.alias.empty()) ask(console, streams, "Anna aliaksesi: ", state.alias, kMaxAlias);

  const std::string path =
      state.data_file_given ? state.data_file : find_data_file(state.data_file, program_dir);
  LoadError error;
  const std::optional<PhraseDatabase> db = load_phrase_database(path, streams, error);
  if (!db) return {1, "velmora: " + describe(error)};

  random.seed(static_cast<std::uint64_t>(std::time(nullptr)));
  Chat chat{console, streams, random, *db, Room{}, levels};
  const int size = random.next() % 30 + 20;
  while (chat.room.count < size) add_random_user(chat.room, random);
  streams.write_out("\n");
  print_narrow_window_notice(console);
  return {run_chat_loop(chat, state), {}};
}

}  // namespace velmora
