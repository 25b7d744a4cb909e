// What a user of chat clients reaches for, through the whole program: addressing by alias, the
// commands, and the local notices on an alias change and a line to an empty node.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "room/roster.h"
#include "terminal/key_decoder_test_support.h"

namespace velmora {
namespace {

using driver_test::fixture_file;
using driver_test::ProgramRun;
using driver_test::room_script;
using test::codes_of;

constexpr int kPassMs = 16;  // every pause of the scripted runs
constexpr int kLightRed = 12;

// The local user TK's head with an address tag.
std::string tk(std::string_view tag) {
  return "(101)TK      " + std::string(tag);
}
const std::string kInputRow = tk("   :");

// The lines typed one pass apart from pass 1, then a quit word: the rows under the start's three
// (two loading lines and a blank one), the input row last, each with the attribute of its column 1.
struct Rows {
  std::vector<std::string> text;
  std::vector<int> attr;
};
Rows rows_after(const std::vector<std::string>& lines, std::vector<int> script = room_script(20),
                int columns = 80) {
  ProgramRun run(std::move(script));
  run.console.set_columns(columns);
  std::int64_t at = 0;
  for (const std::string& line : lines) {
    run.console.add_keys(at, codes_of(line + "\r"));
    at += kPassMs;
  }
  run.console.add_keys(at, "quit\r");
  run.start({"-nN", "-aTK", "-f" + fixture_file()});
  EXPECT_EQ(run.result.status, 0);
  Rows rows;
  for (int r = 4; r <= run.console.screen().cursor_row(); ++r) {
    rows.text.push_back(run.row(r));
    rows.attr.push_back(run.console.screen().cell(1, r).attr);
  }
  return rows;
}

// The room of room_script(20) holds users 0-19: Pepe (10) is node 11, Tumppi (4) node 5, Ellu (3)
// node 4; Make (28) and the second Pepe (48) are away.
TEST(ChatClient, AddressByAlias) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"private", {"Pepe> moi"}, {tk(" 11>  moi"), kInputRow}},
      {"public, case ignored", {"pepe:moi"}, {tk(" 11: moi"), kInputRow}},
      {"before the digits", {"Tumppi: 12: x"}, {tk("  5:  12: x"), kInputRow}},
      {"an alias alone sets the address", {"TUMPPI>", "moi"}, {tk("  5> moi"), tk("  5>")}},
      {"an alias nobody present holds", {"Make> moi"}, {tk("   : Make> moi"), kInputRow}},
      {"no such alias: the digits as before", {"Tumppi2> hei"}, {tk("  2>  hei"), kInputRow}},
      {"a word before it", {"hei Pepe> moi"}, {tk("   : hei Pepe> moi"), kInputRow}},
  };
  for (const Case& c : cases) EXPECT_EQ(rows_after(c.lines).text, c.rows) << c.name;

  // Two users called Pepe: the one who came first. Here 48 arrives before 10.
  std::vector<int> script = {1, 48};
  for (int i = 0; i < 20; ++i) script.push_back(i);
  EXPECT_EQ(rows_after({"Pepe> moi"}, script).text, (std::vector<std::string>{tk(" 49>  moi"), kInputRow}));
}

TEST(ChatClient, CommandsAreNeitherEchoedNorSent) {
  const std::string tumppi_and_kaiku =
      "( 5) Tumppi   Tuomas Lepp\x84nen     ( 6) Kaiku    Kaisu Ter\x84v\x84";
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> first_rows;  // from the row the line was typed on
    std::size_t command_rows;             // light red, and the input row under them
  };
  const Case cases[] = {
      {"/kuka",
       {"/kuka"},
       {"Paikalla 20 k\x84ytt\x84j\x84\x84:",
        "( 1) Aarre    Aarni Kuusela       ( 2) Veeruli  Veera M\x84kip\x84\x84"},
       11},
      {"/who", {"/WHO"}, {"Paikalla 20 k\x84ytt\x84j\x84\x84:"}, 11},
      {"/apua", {"/apua"}, {"Komennot:", "  /kuka, /who   paikalla olevat"}, 17},
      {"/help", {"/help"}, {"Komennot:"}, 17},
      {"unknown", {"/sano moi"}, {"Tuntematon komento: /sano (katso /apua)", kInputRow}, 1},
      {"// sends the rest", {"//kuka"}, {tk("   : /kuka"), kInputRow}, 0},
      {"/ and a space is a line", {"/ moi"}, {tk("   : / moi"), kInputRow}, 0},
      {"the address stays", {"5>", "/kuka", "moi"}, {"Paikalla 20 k\x84ytt\x84j\x84\x84:"}, 11},
  };
  for (const Case& c : cases) {
    const Rows rows = rows_after(c.lines);
    ASSERT_GT(rows.text.size(), c.command_rows) << c.name;
    for (std::size_t i = 0; i < c.first_rows.size(); ++i) EXPECT_EQ(rows.text[i], c.first_rows[i]) << c.name;
    for (std::size_t i = 0; i < c.command_rows; ++i) {
      EXPECT_EQ(rows.attr[i], kLightRed) << c.name << " row " << i;
      EXPECT_FALSE(rows.text[i].starts_with("(101)")) << c.name << " row " << i;  // nothing echoed
    }
    if (c.command_rows > 0 && c.lines.size() == 1) {
      EXPECT_EQ(rows.text.size(), c.command_rows + 1) << c.name;
      EXPECT_EQ(rows.text.back(), kInputRow) << c.name;
    }
  }
  const Rows kuka = rows_after({"/kuka"});
  EXPECT_EQ(kuka.text[3], tumppi_and_kaiku);
  EXPECT_EQ(kuka.text.back(), kInputRow);
  const Rows moved_on = rows_after({"5>", "/kuka", "moi"});
  ASSERT_EQ(moved_on.text.size(), 13u);
  EXPECT_EQ(moved_on.text[11], tk("  5> moi"));
}

// At 40 columns one user a row: the start's rows, the header and 20 users fill the 25 rows but one.
TEST(ChatClient, KukaAtFortyColumns) {
  const Rows rows = rows_after({"/kuka"}, room_script(20), 40);
  ASSERT_EQ(rows.text.size(), 22u);
  EXPECT_EQ(rows.text[0], "Paikalla 20 k\x84ytt\x84j\x84\x84:");
  for (int user = 0; user < 20; ++user) {
    std::string entry = "(" + std::string(user < 9 ? " " : "") + std::to_string(user + 1) + ") ";
    EXPECT_TRUE(rows.text[static_cast<std::size_t>(user) + 1].starts_with(
        entry + kRoster[static_cast<std::size_t>(user)].alias))
        << rows.text[static_cast<std::size_t>(user) + 1];
    EXPECT_LT(rows.text[static_cast<std::size_t>(user) + 1].size(), 40u);
  }
}

TEST(ChatClient, LocalNotices) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> rows;
  };
  const std::string nobody_at_30 = "Solmussa 30 ei ole ket\x84\x84n.";
  const Case cases[] = {
      {"alias", {"@Uusi"}, {"Aliaksesi on nyt Uusi.", "(101)Uusi       :"}},
      {"alias cut to 8", {"=Superpitk\xc3\xa4nimi"}, {"Aliaksesi on nyt Superpit.", "(101)Superpit   :"}},
      {"alias as it was", {"@TK"}, {"Aliaksesi on nyt TK.", kInputRow}},
      {"empty alias", {"@"}, {"Aliaksesi on nyt tyhj\x84.", "(101)           :"}},
      {"a line to an empty node",
       {"30> kuka s\xc3\xa4 oot"},
       {tk(" 30>  kuka s\x84 oot"), nobody_at_30, kInputRow}},
      {"the number without its zeros", {"030: moi"}, {tk(" 30:  moi"), nobody_at_30, kInputRow}},
      {"past the roster", {"99> moi"}, {tk(" 99>  moi"), "Solmussa 99 ei ole ket\x84\x84n.", kInputRow}},
      {"an address alone says it once", {"30>"}, {nobody_at_30, tk(" 30>")}},
      {"and the lines sent there", {"30>", "moi"}, {nobody_at_30, tk(" 30> moi"), nobody_at_30, tk(" 30>")}},
      {"a present node", {"5> moi", "Tumppi: moi"}, {tk("  5>  moi"), tk("  5:  moi"), kInputRow}},
      {"everybody", {": moi"}, {tk("   :  moi"), kInputRow}},
      {"the user's own node", {"101: moi"}, {tk("101:  moi"), kInputRow}},
  };
  for (const Case& c : cases) {
    const Rows rows = rows_after(c.lines);
    EXPECT_EQ(rows.text, c.rows) << c.name;
    for (std::size_t i = 0; i < rows.text.size(); ++i) {
      EXPECT_EQ(rows.attr[i], rows.text[i].starts_with("(101)") ? 11 : kLightRed) << c.name << " row " << i;
    }
  }
}

// The notices are rows like any other in the log, and no command is answered.
TEST(ChatClient, NoticesAreLoggedAndCommandsNeverAnswered) {
  const std::string log_path = test::scratch_path("client.log");
  std::remove(log_path.c_str());
  ProgramRun run(room_script(20));
  run.console.add_keys(0, "/moi kaikki\r");  // "moi" is a trigger word of the reply categories
  run.console.add_keys(kPassMs, "30> terve\r");
  run.console.add_keys(2 * kPassMs, "@Uusi\r");
  run.console.add_keys(10'000, "quit\r");  // long after any answer's delay
  run.start({"-nN", "-aTK", "--seed=3", "--log=" + log_path, "-f" + driver_test::reply_fixture_file()});
  ASSERT_EQ(run.result.status, 0);
  std::ifstream log(log_path);
  std::stringstream logged;
  logged << log.rdbuf();
  for (const char* row : {"\nTuntematon komento: /moi (katso /apua)\n",
                          "\nSolmussa 30 ei ole ket\xc3\xa4\xc3\xa4n.\n", "\nAliaksesi on nyt Uusi.\n"})
    EXPECT_NE(logged.str().find(row), std::string::npos) << row << logged.str();
  EXPECT_EQ(logged.str().find("101: moi"), std::string::npos) << logged.str();
  EXPECT_EQ(logged.str().find("101: niinp"), std::string::npos) << logged.str();
}

}  // namespace
}  // namespace velmora
