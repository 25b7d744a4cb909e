/*
 * Compares the samples with expected text built row by row for a small data file. Scripted draws
 * choose the lines, so a script must list them in the order the messages are rendered. The last
 * test goes through check_main with a file on disk.
 */
#include "check/samples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "check/check_command.h"
#include "phrases/phrase_test_support.h"
#include "text/scratch_dir_test_support.h"
#include "text/scripted_random_test_support.h"

namespace velmora {
namespace {

// With a space and kB this makes 76 characters, past the 62 of a row, so the row breaks at the
// space; "lyhyt" with kB makes 36 and stays whole.
const std::string kLongA = std::string(44, 'a') + "\x84";  // 45 characters, no space
const std::string kB = "b\x1b" + std::string(28, 'b');     // 30 characters, an ESC among them
const std::string kNoSpaces(70, 'c');

// Level 0 is "@A@ @B@"; levels 1-9 are plain "t1".."t9".
std::string sample_file() {
  // The headings' line numbers follow from this layout: level k stands on line k + 3, and the last
  // line is 18.
  std::string text = "K=3\nTASOT=10\n@A@ @B@\n";
  for (int k = 1; k < 10; ++k) text += "t" + std::to_string(k) + "\n";
  return text + "A=3\nlyhyt\n" + kLongA + "\n" + kNoSpaces + "\nB=1\n" + kB + "\n";
}

// The rows after each head of 18 columns: a break at a space starts the next row with 17 spaces
// and that space; a row with no space is cut after 62 characters.
std::string level0_rows(const std::string& long_a, const std::string& b) {
  const std::string head = "                  ";
  const std::string continued(17, ' ');
  return "t.dat, level 0 (line 3):\n"
         "  1." +
         head.substr(4) + "lyhyt " + b + "\n" + "  2." + head.substr(4) + long_a + "\n" + continued + " " +
         b + "\n" + "  3." + head.substr(4) + std::string(62, 'c') + "\n" + continued + "cccccccc " + b +
         "\n";
}

// Right for counts up to 9: two spaces and one digit fill the number's three columns.
std::string plain_levels(int count) {
  std::string text;
  for (int level = 1; level < 10; ++level) {
    text += "\nt.dat, level " + std::to_string(level) + " (line " + std::to_string(level + 3) + "):\n";
    for (int i = 1; i <= count; ++i)
      text += "  " + std::to_string(i) + ".              t" + std::to_string(level) + "\n";
  }
  return text;
}

// Each pair in the script is a line of A, then B's only line. Both codesets expect the same
// breaks, as wrapping comes before conversion.
TEST(Samples, RowsAsTheChatWrapsThem) {
  const PhraseDatabase db = phrase_test::load_valid(sample_file());
  const struct {
    const char* codeset;
    std::string long_a, b;
  } cases[] = {
      {"ISO-8859-1", std::string(44, 'a') + "\xe4", "b<" + std::string(28, 'b')},
      {"UTF-8", std::string(44, 'a') + "\xc3\xa4", "b\xe2\x86\x90" + std::string(28, 'b')},
  };
  for (const auto& c : cases) {
    ScriptedRandom random({0, 0, 1, 0, 2, 0});
    std::ostringstream out;
    write_samples(out, "t.dat", db, 3, random, Charset(c.codeset));
    EXPECT_EQ(out.str(), level0_rows(c.long_a, c.b) + plain_levels(3)) << c.codeset;
    EXPECT_EQ(random.draws(), 6u) << "two draws for each message of level 0, none for plain templates";
  }
}

// After the levels, each reply category in file order, its lines drawn as the room draws an answer and
// @?@ the sample alias.
TEST(Samples, RepliesAfterTheLevels) {
  std::string file = sample_file() + "?MOI \x8eH=2\nmoi @?@!\n@?@: @B@\n?*=1\nniin?\n";
  // The first '3' is that of "K=3", raised for the two categories added.
  file[file.find('3')] = '5';
  const PhraseDatabase db = phrase_test::load_valid(file);
  // Level 0 takes four draws; "?MOI" takes 0, then 1 and a 0 for B's line; "?*" takes one per
  // answer though it has a single line.
  ScriptedRandom random({0, 0, 1, 0, 0, 1, 0, 0, 0});
  std::ostringstream out;
  write_samples(out, "t.dat", db, 2, random, Charset());
  const std::string replies =
      "\nt.dat, replies \"?MOI \xc3\x84H\" (line 19):\n"
      "  1.              moi Vieras!\n"
      "  2.              Vieras: b\xe2\x86\x90" +
      std::string(28, 'b') +
      "\n"
      "\nt.dat, replies \"?*\" (line 22):\n"
      "  1.              niin?\n"
      "  2.              niin?\n";
  EXPECT_TRUE(out.str().ends_with(plain_levels(2) + replies)) << out.str();
  EXPECT_EQ(random.draws(), 9u);
}

// X names no category, so the macro expands to nothing and the space after t1 stays in the sample.
TEST(Samples, FollowTheFindingsOfTheirFile) {
  const std::string path = test::scratch_path("samples.dat");
  std::string warned = sample_file();
  warned.replace(warned.find("t1"), 2, "t1 @X@");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // check_main reads it.
  std::ofstream(path, std::ios::binary) << warned;
  std::ostringstream out, err;
  ScriptedRandom random({0, 0});
  EXPECT_EQ(check_main({"-s", "1", path}, out, err, random, Charset()), kCheckWarnings);
  const std::string text = out.str();
  const std::string warning = path + ":4: warning: macro \"@X@\" names no category\n";
  ASSERT_TRUE(text.starts_with(warning)) << text;
  EXPECT_TRUE(text.substr(warning.size()).starts_with(path + ", level 0 (line 3):\n  1.              lyhyt "))
      << text;
  EXPECT_NE(text.find(path + ", level 1 (line 4):\n  1.              t1 \n"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora
