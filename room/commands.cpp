/*
 * Takes the word after a leading slash, looks it up in a fixed table with ASCII case ignored and
 * calls the procedure beside it, which writes its rows through print_local_notice. The procedures
 * get the room as const, so a command only reports on it. The result tells the caller whether the
 * line is used up or goes on as text, in the doubled case one slash shorter.
 */
#include "room/commands.h"

#include <algorithm>
#include <string_view>

#include "console/layout.h"
#include "phrases/line_layout.h"
#include "room/local_notice.h"
#include "room/roster.h"
#include "room/transcript.h"
#include "text/ascii_case.h"
#include "text/text_format.h"

namespace velmora {
namespace {

// A /kuka entry: node tag (5), alias field (8), a space, full name (at most 18); entries side by side
// with a gap between them, as many as fit the layout's width short of its last column. The space
// keeps an alias of eight letters from running into the name.
constexpr std::size_t kEntryColumns = 5 + kAliasColumns + 1 + 18;
constexpr std::size_t kEntryGap = 2;

void list_present(Console& console, const Room& room) {
  if (room.count == 0) return print_local_notice(console, "Paikalla ei ole ket\x84\x84n.");
  print_local_notice(console, room.count == 1
                                  ? std::string("Paikalla 1 k\x84ytt\x84j\x84:")
                                  : format_text("Paikalla %d k\x84ytt\x84j\x84\x84:", {room.count}));
  const auto fits = static_cast<std::size_t>(layout_width(console.columns()) - 1);
  // The last entry of a row needs no gap after it, so one gap is added to the width before
  // dividing. For a layout of 80, (79 + 2) / (32 + 2) gives 2 entries, for one of 40 it gives 1.
  // The max keeps the divisor below from being 0.
  const std::size_t per_row = std::max<std::size_t>(1, (fits + kEntryGap) / (kEntryColumns + kEntryGap));
  std::string row;
  for (int i = 0; i < room.count; ++i) {
    const int user = room.present[static_cast<std::size_t>(i)];
    const RosterEntry& entry = kRoster[static_cast<std::size_t>(user)];
    if (!row.empty()) row.resize(row.size() + kEntryGap, ' ');
    const std::size_t entry_start = row.size();
    format_node_tag(row, user);
    format_alias_field(row, entry.alias);
    row += ' ';
    row += entry.full_name;
    // Pads the entry to its full width so that the next one lines up; the padding after the last
    // entry of a row is taken off before printing.
    row.resize(entry_start + kEntryColumns, ' ');
    if (static_cast<std::size_t>(i + 1) % per_row == 0 || i + 1 == room.count) {
      row.erase(row.find_last_not_of(' ') + 1);
      print_local_notice(console, row);
      row.clear();
    }
  }
}

// Rows of at most 39 columns, so they fit the narrowest layout.
void print_help(Console& console, const Room&) {
  static constexpr std::string_view kRows[] = {
      "Komennot:",
      "  /kuka, /who   paikalla olevat",
      "  /apua, /help  t\x84m\x84 ohje",
      "  //teksti      rivi, joka alkaa /",
      "  @X, =X        aliakseksi X",
      "  lopeta, q, quit, exit  lopettaa",
      "Osoitteet (pelkk\x84 osoite j\x84\x84 voimaan):",
      "  5> teksti     kuiskaus solmuun 5",
      "  5: teksti     julkinen, solmulle 5",
      "  Pepe> Pepe:   samat aliaksella",
      "N\x84pp\x84imet:",
      "  Vasen, Oikea, Home, End, Del",
      "  Ctrl-Vasen, Ctrl-Oikea, Alt-b, Alt-f",
      "                sana kerrallaan",
      "  Alt-Askelpalautin  poistaa sanan",
      "  Tab           t\x84ydent\x84\x84 aliaksen",
      "  Yl\x94s, Alas    k\x84ytt\x84jien taso",
  };
  for (std::string_view row : kRows) print_local_notice(console, row);
}

struct Command {
  std::string_view word;
  void (*run)(Console& console, const Room& room);
};

// Both words of a pair share one procedure. The rows of print_help are written by hand, so a
// command added here must be added there too.
constexpr Command kCommands[] = {
    {"kuka", list_present},
    {"who", list_present},
    {"apua", print_help},
    {"help", print_help},
};

}  // namespace

bool run_command(Console& console, const Room& room, std::string& line) {
  // The length is tested first, since line[1] is read next. A lone "/" and "/ moi" are ordinary
  // text.
  if (line.size() < 2 || line.front() != '/' || line[1] == ' ') return false;
  if (line[1] == '/') {
    line.erase(0, 1);
    return false;
  }
  // In "/kuka tuolla" the space is at 5, so 4 characters are taken. With no space, npos - 1 is
  // still past any line's end and substr stops at the end.
  const std::string_view word = std::string_view(line).substr(1, line.find(' ') - 1);
  for (const Command& command : kCommands) {
    if (equals_ignoring_ascii_case(word, command.word)) {
      command.run(console, room);
      return true;
    }
  }
  print_local_notice(console, "Tuntematon komento: /" + std::string(word) + " (katso /apua)");
  return true;
}

}  // namespace velmora
