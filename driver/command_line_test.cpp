/*
 * Checks the option walk by running parse_arguments on a fresh RunState and Levels for each table
 * row and comparing the fields it leaves, then checks the lookup of the data file. Expected names
 * and aliases are CP437 bytes, where \x84 is ä, \x8e is Ä and \x94 is ö. The lookup test works on
 * real folders and changes the working directory of the whole process while it runs.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "driver/data_file.h"
#include "text/scratch_dir_test_support.h"

namespace velmora {
namespace {

TEST(CommandLine, HelpRequests) {
  for (const char* yes : {"/?", "-?", "/h", "/H", "-h", "-H", "--help", "--HELP", "--Help"})
    EXPECT_TRUE(is_help_request(yes)) << yes;
  // Near misses: one dash before the whole word, a word cut short, and trailing characters, which
  // must match too.
  for (const char* no : {"?", "-help", "--hel", "/?x", "-h ", "", "h"})
    EXPECT_FALSE(is_help_request(no)) << no;
}

// A row that leaves an option out expects the default: empty name and alias, VELMORA.DAT and
// offset 0.
TEST(CommandLine, OptionWalk) {
  struct Case {
    std::vector<std::string> args;
    std::string name, alias, data_file;
    std::int32_t offset;
  };
  // 137 characters, far beyond the limits on names, to show that a path is not cut.
  const std::string long_path = "/tmp/" + std::string(120, 'd') + "/VELMORA.DAT";
  // The limits show as 50 letters cut to 39 for a name and 11 cut to 9 for an alias. Six ä, twelve
  // bytes in UTF-8, stay whole because the cut comes after the conversion. Capital option letters
  // are ignored, and /aTK after -n is one more word of the name.
  const Case cases[] = {
      {{"-nTesti K\xc3\xa4ytt\xc3\xa4j\xc3\xa4", "-aTK"}, "Testi K\x84ytt\x84j\x84", "TK", "VELMORA.DAT", 0},
      {{"-nTesti", "/aTK"}, "Testi /aTK", "", "VELMORA.DAT", 0},
      {{"-nTesti", "K\xc3\xa4ytt\xc3\xa4j\xc3\xa4", "", "x", "-v2"},
       "Testi K\x84ytt\x84j\x84  x",
       "",
       "VELMORA.DAT",
       2},
      {{"-n", "Testi"}, " Testi", "", "VELMORA.DAT", 0},
      {{"-aX", "-n"}, "", "X", "VELMORA.DAT", 0},
      {{"xfDATA.TXT"}, "", "", "DATA.TXT", 0},
      {{"-FDATA.TXT", "-NN", "-AA", "-V5"}, "", "", "VELMORA.DAT", 0},
      {{"-v3", "-v-20"}, "", "", "VELMORA.DAT", -20},
      {{"-aeka", "-atoka"}, "", "toka", "VELMORA.DAT", 0},
      {{"-", "", "f", "-x"}, "", "", "VELMORA.DAT", 0},
      {{"-n" + std::string(50, 'n')}, std::string(39, 'n'), "", "VELMORA.DAT", 0},
      {{"-aABCDEFGHIJK"}, "", "ABCDEFGHI", "VELMORA.DAT", 0},
      {{"-a\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4"},
       "",
       "\x84\x84\x84\x84\x84\x84",
       "VELMORA.DAT",
       0},
      {{"-f" + long_path}, "", "", long_path, 0},
      {{"-f/tmp/k\xc3\xa4.dat"}, "", "", "/tmp/k\xc3\xa4.dat", 0},  // a path is opened as given
  };
  for (const Case& c : cases) {
    RunState state;
    Levels levels;
    parse_arguments(c.args, state, levels);
    const std::string where = c.args.empty() ? "" : c.args.front();
    EXPECT_EQ(state.name, c.name) << where;
    EXPECT_EQ(state.alias, c.alias) << where;
    EXPECT_EQ(state.data_file, c.data_file) << where;
    EXPECT_EQ(state.level_offset, c.offset) << where;
  }
}

// Names and aliases are read in the locale's character set; a file name is bytes, opened as given.
TEST(CommandLine, NamesInTheCharset) {
  // The same bytes read differently by codeset: C3 A4 is one ä in UTF-8 but two characters in
  // ISO-8859-1, each turned into a question mark. The lone E4 in the last path is not valid UTF-8
  // and still comes through unchanged.
  const struct {
    const char* codeset;
    std::vector<std::string> args;
    std::string name, alias, data_file;
  } cases[] = {
      {"UTF-8", {"-nJ\xc3\xa4\xc3\xa4", "-a\xc3\x84ij\xc3\xb6"}, "J\x84\x84", "\x8eij\x94", "VELMORA.DAT"},
      {"ISO-8859-1", {"-nJ\xe4\xe4", "-a\xc4ij\xf6"}, "J\x84\x84", "\x8eij\x94", "VELMORA.DAT"},
      {"ISO-8859-1", {"-nJ\xc3\xa4", "-a\xa4"}, "J??", "?", "VELMORA.DAT"},  // Ã and ¤ have no glyph
      {"ISO-8859-1", {"-a" + std::string(12, '\xe4')}, "", std::string(9, '\x84'), "VELMORA.DAT"},
      {"ISO-8859-1", {"-f/tmp/k\xe4.dat"}, "", "", "/tmp/k\xe4.dat"},
      {"UTF-8", {"-f/tmp/k\xe4.dat"}, "", "", "/tmp/k\xe4.dat"},
  };
  for (const auto& c : cases) {
    RunState state;
    Levels levels;
    parse_arguments(c.args, state, levels, Charset(c.codeset));
    EXPECT_EQ(state.name, c.name) << c.codeset << " " << c.args.front();
    EXPECT_EQ(state.alias, c.alias) << c.codeset << " " << c.args.front();
    EXPECT_EQ(state.data_file, c.data_file) << c.codeset << " " << c.args.front();
  }
}

TEST(CommandLine, LevelOptionIsAppliedAtOnce) {
  // Levels stay within 0 to 9 here: base 8 with offset 3 gives 9, not 11, and -20 takes both users
  // to 0. A missing or non-numeric value counts as offset 0.
  struct Case {
    const char* option;
    int level_of_base_8, level_of_base_0;
  };
  // Users 5 and 10 have base levels 8 and 0.
  for (const Case& c : {Case{"-v3", 9, 3}, Case{"-v-20", 0, 0}, Case{"-v", 8, 0}, Case{"-vx", 8, 0}}) {
    RunState state;
    Levels levels;
    // Starts from offset 0, so the levels checked below come from parse_arguments itself, with no
    // later call to apply the offset.
    apply_level_offset(levels, 0);
    parse_arguments({c.option}, state, levels);
    EXPECT_EQ(levels.current[5], c.level_of_base_8) << c.option;
    EXPECT_EQ(levels.current[10], c.level_of_base_0) << c.option;
  }
}

TEST(DataFile, WorkingDirectoryThenBesideTheProgramThenShare) {
  namespace fs = std::filesystem;
  const fs::path root = test::scratch_dir() / "data_file_lookup";
  // Files left by an earlier run would be found too soon and spoil the nullopt checks.
  fs::remove_all(root);
  const fs::path bin = root / "prefix" / "bin";
  const fs::path share = root / "prefix" / "share" / "velmora";
  const fs::path work = root / "work";
  for (const fs::path& dir : {bin, share, work}) fs::create_directories(dir);
  // Kept for the last line, since later tests in this process share the working directory.
  const fs::path before = fs::current_path();
  fs::current_path(work);

  EXPECT_EQ(find_data_file("VELMORA.DAT", bin.string()), std::nullopt);
  EXPECT_EQ(find_data_file("VELMORA.DAT", ""), std::nullopt);
  // The files are added from the last place searched to the first, so each new one must win over
  // those already there.
  std::ofstream(share / "VELMORA.DAT") << "x";
  // Canonical form makes the comparison independent of any ".." in the path found; value_or turns
  // a missing result into a plain mismatch.
  EXPECT_EQ(fs::weakly_canonical(find_data_file("VELMORA.DAT", bin.string()).value_or("")),
            share / "VELMORA.DAT");
  std::ofstream(bin / "VELMORA.DAT") << "x";
  EXPECT_EQ(fs::path(find_data_file("VELMORA.DAT", bin.string()).value_or("")), bin / "VELMORA.DAT");
  std::ofstream(work / "VELMORA.DAT") << "x";
  // A hit in the working directory comes back as the bare name, not as a full path.
  EXPECT_EQ(find_data_file("VELMORA.DAT", bin.string()), "VELMORA.DAT");
  EXPECT_EQ(find_data_file("VELMORA.DAT", ""), "VELMORA.DAT");
  // Reached even after a failed check, because EXPECT macros do not leave the test.
  fs::current_path(before);
}

// An empty program folder drops the two places that depend on it from the message.
TEST(DataFile, NotFoundSaysWhereItLooked) {
  EXPECT_EQ(not_found_text("VELMORA.DAT", "/opt/velmora/bin"),
            "VELMORA.DAT: not found in the working directory, beside the program or in ../share/velmora "
            "(use -fFILE)");
  EXPECT_EQ(not_found_text("VELMORA.DAT", ""),
            "VELMORA.DAT: not found in the working directory (use -fFILE)");
}

}  // namespace
}  // namespace velmora
