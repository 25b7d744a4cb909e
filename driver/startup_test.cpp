/*
 * Runs the whole program on a memory console, with scripted random values and prepared standard
 * input, then checks the rows, colours, status and error line it leaves. Runs that reach the chat
 * get room_script(20) and a queued word that ends the loop. Runs that should end early get an
 * empty script, as they have no room to fill. The working directory belongs to the whole process,
 * so the tests that change it put it back.
 */
#include "driver/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "driver/driver_test_support.h"

namespace velmora {
namespace {

using driver_test::fixture_file;
using driver_test::kFixture;
using driver_test::ProgramRun;
using driver_test::room_script;

TEST(Startup, NoArgumentsAsksNameThenAliasAndLoadsFromWorkingDirectory) {
  const std::filesystem::path dir = test::scratch_dir() / "startup_cwd";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // run opens it.
  std::ofstream(dir / "VELMORA.DAT", std::ios::binary) << kFixture;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);

  // The script's first value is 0, which run_chat turns into 0 % 30 + 20 = 20 users; the next
  // twenty values are their indexes.
  ProgramRun run(room_script(20), "Matti Meik\xc3\xa4l\xc3\xa4inen\nMM\n");
  // Queued beforehand, because start() returns only when the run is over.
  run.console.add_keys(0, "quit\r");
  run.start({});
  std::filesystem::current_path(before);

  EXPECT_EQ(run.result.status, 0);
  // Answers read from standard input end their prompt's row, as a terminal's echo would.
  EXPECT_EQ(run.rows(),
            (std::vector<std::string>{"Anna nimesi:", "Anna aliaksesi:", "Ladataan kategoria TASOT...",
                                      "Ladataan kategoria MUUT...", "", "(101)MM         :"}));
  // cell() takes the column first: (1, 3) is the first column of row 3, the first loading line.
  const Screen& screen = run.console.screen();
  EXPECT_EQ(screen.cell(1, 1).attr, 12);  // prompts in light red
  EXPECT_EQ(screen.cell(1, 2).attr, 12);
  EXPECT_EQ(screen.cell(1, 3).attr, 7);    // standard output in the start attribute
  EXPECT_EQ(screen.cell(1, 6).attr, 11);   // the input line in light cyan
  EXPECT_EQ(run.random.draws(), 21u + 1);  // room size, 20 users, one pause
}

// The help's lines, then the empty row the cursor ends on.
std::vector<std::string> help_rows() {
  std::vector<std::string> rows = driver_test::kHelpLines;
  rows.emplace_back();
  return rows;
}

// The -fnothing beside each help word names no real data file; status 0 shows that it is never
// loaded.
TEST(Startup, HelpIsAnsweredBeforeAnythingIsDrawn) {
  for (const char* help : {"--HELP", "-?", "/?", "/H", "-h", "--help"}) {
    ProgramRun run({});
    // Set to something other than the start attribute, so that a screen cleared in the current
    // attribute would show up as 12 in the check below.
    run.console.set_text_attr(12);
    run.start({help, "-fnothing"});
    EXPECT_EQ(run.result.status, 0) << help;
    EXPECT_EQ(run.rows(), help_rows()) << help;
    EXPECT_EQ(run.console.screen().cell(1, 1).attr, 7) << "not cleared in attribute 12: " << help;
    EXPECT_EQ(run.random.draws(), 0u) << help;
  }
}

// The long word counts behind other options and in mixed case, as in the third place here.
TEST(Startup, HelpAnywhereIsTheLongWordAlone) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"-x", "--help"}, {"-nTesti", "-aTK", "--Help"}}) {
    ProgramRun run({});
    run.start(args);
    EXPECT_EQ(run.result.status, 0) << args[0];
    EXPECT_EQ(run.rows(), help_rows()) << args[0];
  }
}

// The name prompt in row 1 proves that the run went on to the chat. The last two cases stand first
// and still are not help words: -HELP has a single dash and ? has none.
TEST(Startup, TheShortHelpWordsAskOnlyAsTheFirstArgument) {
  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{"-x", "-h"}, {"-x", "-?"}, {"-HELP"}, {"?"}}) {
    ProgramRun run(room_script(20), "Nimi\nNN\n");
    run.console.add_keys(0, "q\r");
    // Added last, so the words under test keep their places.
    args.push_back("-f" + fixture_file());
    run.start(args);
    EXPECT_EQ(run.result.status, 0);
    EXPECT_EQ(run.row(1), "Anna nimesi:") << args[0];
  }
}

TEST(Startup, PromptsFollowWhatTheCommandLineLeavesOut) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> first_rows;  // the prompts shown, then the first loading line
    std::string input_row;                // the alias shows in the input line
  };
  const std::string f = "-f" + fixture_file();
  const std::string kLoading = "Ladataan kategoria TASOT...";
  // Between them the cases show that -n takes the next argument as its value but stays empty at
  // the end of the line, that -a does not swallow a following option, and that /a, -N and -A do
  // not set the name or alias.
  const Case cases[] = {
      {{"-nTesti K\xc3\xa4ytt\xc3\xa4j\xc3\xa4", "-aTK", f}, {kLoading}, "(101)TK         :"},
      {{"-nTesti", "/aTK", f}, {"Anna aliaksesi:", kLoading}, "(101)VASTAUS    :"},
      {{f, "-aTK", "-n"}, {"Anna nimesi:", kLoading}, "(101)TK         :"},
      {{"-n", "Testi", "-aTK", f}, {kLoading}, "(101)TK         :"},
      {{"-nX", "-a", f}, {"Anna aliaksesi:", kLoading}, "(101)VASTAUS    :"},
      {{"-NX", "-AY", f}, {"Anna nimesi:", "Anna aliaksesi:", kLoading}, "(101)VASTAUS    :"},
  };
  for (const Case& c : cases) {
    // One answer for each possible prompt. VASTAUS in the input row therefore means the alias was
    // asked for, and TK that it came from the command line.
    ProgramRun run(room_script(20), "VASTAUS\nVASTAUS\n");
    run.console.add_keys(0, "q\r");
    run.start(c.args);
    const std::vector<std::string> rows = run.rows();
    // Has to stop the test here: with fewer rows, the range below would run past the end of the
    // vector.
    ASSERT_GE(rows.size(), c.first_rows.size()) << c.args[0];
    EXPECT_EQ(std::vector(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(c.first_rows.size())),
              c.first_rows)
        << c.args[0];
    // The input line is found by the cursor, since the number of prompts above it differs from
    // case to case.
    EXPECT_EQ(run.row(run.console.screen().cursor_row()), c.input_row) << c.args[0];
  }
}

// An empty answer is accepted and not asked for again. Row 6 has eleven blanks before the colon:
// eight for the padded alias and the three that follow any alias.
TEST(Startup, EmptyAnswersLeaveAnEmptyAliasOfEightBlanks) {
  ProgramRun run(room_script(20), "\n");  // Enter at the name prompt, then end of input at the alias prompt
  run.console.add_keys(0, "q\r");
  run.start({"-f" + fixture_file()});
  EXPECT_EQ(run.row(1), "Anna nimesi:");
  EXPECT_EQ(run.row(2), "Anna aliaksesi:");  // its row ends at the end of input too
  EXPECT_EQ(run.row(3), "Ladataan kategoria TASOT...");
  EXPECT_EQ(run.row(6), "(101)           :");
}

// Had the rest of the long name stayed in the input, it would have been read as the alias. Nine of
// the alias's sixteen letters are kept, and with the three blanks they put the colon after twelve
// characters instead of eleven.
TEST(Startup, OverlongAnswersAreCutAndTheirRestDropped) {
  ProgramRun run(room_script(20), std::string(100, 'n') + "\n" + "ABCDEFGHIJKLMNOP\n");
  run.console.add_keys(0, "q\r");
  run.start({"-f" + fixture_file()});
  EXPECT_EQ(run.row(6), "(101)ABCDEFGHI   :");  // nine characters push the tag one column right
}

TEST(Startup, AMissingDataFileEndsWithStatusOneAndOneErrorLine) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"-nA", "-aB", "-f/nonexistent/velmora.dat"},
       "velmora: /nonexistent/velmora.dat: cannot open: No such file or directory"},
      // Looked for: the test's run has no program folder, so only the working directory is named.
      {{"-nA", "-aB"}, "velmora: VELMORA.DAT: not found in the working directory (use -fFILE)"},
  };
  // A folder of its own, because the one used by the first test holds a VELMORA.DAT that the
  // second case would find.
  const std::filesystem::path dir = test::scratch_dir() / "startup_no_data";
  std::filesystem::create_directories(dir);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  for (const Case& c : cases) {
    ProgramRun run({});
    run.start(c.args);
    EXPECT_EQ(run.result.status, 1);
    EXPECT_EQ(run.result.error, c.error);
    // Loading fails before the room is filled, so nothing may have been drawn.
    EXPECT_EQ(run.random.draws(), 0u);
  }
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace velmora
