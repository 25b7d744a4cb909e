#include "check/check_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "check/samples.h"
#include "phrases/loader.h"
#include "phrases/phrase_test_support.h"
#include "tests/scratch_dir.h"
#include "text/scripted_random.h"

namespace velmora {
namespace {

// A data file of `count` categories: the count line (line 1), TASOT (line 2) with the level 0 template
// on line 3 and plain templates "t1".."t9" on lines 4-12, then `rest` from line 13.
std::string data_file(int count, const std::string& level0, const std::string& rest) {
  std::string text = "KATEGORIAT=" + std::to_string(count) + "\nTASOT=10\n" + level0 + "\n";
  for (int k = 1; k < 10; ++k) text += "t" + std::to_string(k) + "\n";
  return text + rest;
}

std::string write_file(const std::string& name, const std::string& bytes) {
  const std::string path = test::scratch_path(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

struct CheckRun {
  int status;
  std::string out, err;
};

CheckRun run(const std::vector<std::string>& args, const Charset& charset = Charset()) {
  std::ostringstream out, err;
  ScriptedRandom random({});
  const int status = check_main(args, out, err, random, charset);
  return {status, out.str(), err.str()};
}

// Expected report lines, each "LINE: warning: text", for the file at path.
std::string report(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += path + ":" + line + "\n";
  return text;
}

struct FileCase {
  const char* name;
  std::string file;
  std::vector<std::string> want;
};

// One file for each finding the checker makes, with its report.
std::vector<FileCase> finding_cases() {
  const std::string x250(250, 'x');
  const std::string x100(100, 'x');
  std::string ten_c, fifty_d;
  for (int i = 0; i < 10; ++i) ten_c += "@C@";
  for (int i = 0; i < 50; ++i) fifty_d += "@D@";
  return {
      {"clean", data_file(2, "@TERVEHDYS@ mit\x84 kuuluu?", "TERVEHDYS=2\nmoi\nterve\n"), {}},
      {"macro naming no category",
       data_file(2, "@TERVEHDYS@ @SAA@", "TERVEHDYS=1\nmoi\n"),
       {"3: warning: macro \"@SAA@\" names no category"}},
      {"empty macro name", data_file(1, "a@@b", ""), {"3: warning: macro \"@@\" names no category"}},
      {"a space before = in the header",
       data_file(2, "@TERVEHDYS@ @tervehdys@", "TERVEHDYS =1\nmoi\n"),
       {"3: warning: macro \"@TERVEHDYS@\" names no category; did you mean \"TERVEHDYS \"?",
        "3: warning: macro \"@tervehdys@\" names no category; did you mean \"TERVEHDYS \"?",
        "13: warning: category \"TERVEHDYS \" is not reached from any level template"}},
      {"letter case beyond A-Z",
       data_file(2, "@S\x8e\x8e@", "s\x84\x84=1\nmoi\n"),
       {"3: warning: macro \"@S\xc3\x84\xc3\x84@\" names no category; did you mean \"s\xc3\xa4\xc3\xa4\"?",
        "13: warning: category \"s\xc3\xa4\xc3\xa4\" is not reached from any level template"}},
      {"a control byte in a name is shown as its glyph",
       data_file(1, "@\x1b[2J@", ""),
       {"3: warning: macro \"@\xe2\x86\x90[2J@\" names no category"}},
      {"unreached category",
       data_file(2, "moi", "TURHA=1\nx\n"),
       {"13: warning: category \"TURHA\" is not reached from any level template"}},
      {"unreached through an unreached one",
       data_file(3, "moi", "TURHA=1\n@MYOS@\nMYOS=1\nx\n"),
       {"13: warning: category \"TURHA\" is not reached from any level template",
        "15: warning: category \"MYOS\" is not reached from any level template"}},
      {"a later category of the same name",
       data_file(3, "@A@", "A=1\nx\na=1\ny\n"),
       {"15: warning: category \"a\" is never reached: the one at line 13 has the same name"}},
      {"endless cycle; a category leading into it is not blamed",
       data_file(4, "@C@", "C=1\n@A@\nA=1\n@B@\nB=2\n@A@ ja\n@A@ tai\n"),
       {"15: warning: category \"A\" can only expand into itself without end",
        "17: warning: category \"B\" can only expand into itself without end"}},
      {"a category expanding into itself alone",
       data_file(2, "@A@", "A=1\nyh @a@\n"),
       {"13: warning: category \"A\" can only expand into itself without end"}},
      {"a cycle with a way out", data_file(2, "@A@", "A=2\nx @A@\ny\n"), {}},
      {"a way out through macros that give nothing",
       data_file(2, "@A@", "A=2\n@A@\n@tyhja@\n"),
       {"15: warning: macro \"@tyhja@\" names no category"}},
      {"empty category named by a macro",
       data_file(2, "@TYHJA@ moi", "TYHJA=0\n"),
       {"13: warning: category \"TYHJA\" has no lines, so the macros naming it give nothing"}},
      {"empty category reached through another one",
       data_file(3, "@A@", "A=1\nmoi @E@\nE=0\n"),
       {"15: warning: category \"E\" has no lines, so the macros naming it give nothing"}},
      {"unclosed @", data_file(1, "posti a@b", ""), {"3: warning: \"@\" with no closing \"@\""}},
      {"comment look-alike",
       data_file(2, "@A@", "A=2\n ;ei kommentti\n\t;eik\x84 t\x84m\x84\nx\n"),
       {"14: warning: line begins with a space before \";\": it is a phrase line, not a comment",
        "15: warning: line begins with a space before \";\": it is a phrase line, not a comment"}},
      {"too long: the template's own sum",
       data_file(2, "@L@ @L@", "L=1\n" + x250 + "\n"),
       {"3: warning: expansion can reach 501 characters; a message holds 493"}},
      {"too long: the line to blame, not the template above it",
       data_file(3, "@M@", "M=1\n@L@@L@\nL=1\n" + x250 + "\n"),
       {"14: warning: expansion can reach 500 characters; a message holds 493"}},
      {"too long through recursion, bounded by the nesting limit",
       data_file(2, "@R@", "R=2\n" + x100 + " @R@\n.\n"),
       {"14: warning: expansion can reach 3232 characters; a message holds 493"}},
      {"too long, sampled where the macro limit cuts the longest",
       data_file(7, "@B@",
                 "B=1\n" + ten_c + "\nC=1\n" + fifty_d + "\nD=1\n@E@\nE=1\n@F@\nF=1\n@G@\nG=1\nx\n"),
       {"14: warning: expansion reached 497 characters in 200 samples; a message holds 493"}},
      {"findings in file line order",
       data_file(2, "@X@ @A@", "A=2\n ;x\n@Y@\n"),
       {"3: warning: macro \"@X@\" names no category",
        "14: warning: line begins with a space before \";\": it is "
        "a phrase line, not a comment",
        "15: warning: macro \"@Y@\" names no category"}},
  };
}

TEST(CheckCommand, OneFileForEachFinding) {
  for (const FileCase& c : finding_cases()) {
    const std::string path = write_file("finding.dat", c.file);
    const CheckRun r = run({path});
    EXPECT_EQ(r.out, report(path, c.want)) << c.name;
    EXPECT_EQ(r.status, c.want.empty() ? kCheckClean : kCheckWarnings) << c.name;
    EXPECT_EQ(r.err, "") << c.name;
  }
}

// The first 100 macros naming no category get a suggestion; past them a note says, once, that the rest
// get none.
TEST(CheckCommand, SuggestionsForTheFirstHundredUnknownMacros) {
  for (const int misspelt : {100, 103}) {
    std::string lines;
    for (int k = 0; k < misspelt; ++k) lines += "@TERVEHDYZ@\n";
    const std::string path = write_file(
        "misspelt.dat", data_file(2, "@TERVEHDYS@", "TERVEHDYS=" + std::to_string(misspelt) + "\n" + lines));
    std::vector<std::string> want;
    for (int k = 0; k < misspelt; ++k) {
      const std::string line = std::to_string(14 + k);
      if (k < 100) {
        want.push_back(line +
                       ": warning: macro \"@TERVEHDYZ@\" names no category; did you mean \"TERVEHDYS\"?");
        continue;
      }
      if (k == 100)
        want.push_back(line +
                       ": note: no \"did you mean\" from here on: only the first 100 macros naming no "
                       "category get one");
      want.push_back(line + ": warning: macro \"@TERVEHDYZ@\" names no category");
    }
    const CheckRun r = run({path});
    EXPECT_EQ(r.out, report(path, want)) << misspelt;
    EXPECT_EQ(r.status, kCheckWarnings);
  }
}

// The loader's reason in the compiler form, "FILE:LINE: error: reason", with a file name that holds
// control characters quoted.
TEST(CheckCommand, LoadErrorsAsErrorLines) {
  const std::string refused = write_file("refused.dat", "KATEGORIAT 3\n");
  const std::string missing = test::scratch_path("no_such.dat");
  const std::string hostile = test::scratch_path("x\x1b[2J\a");
  const struct {
    std::string path, shown;
  } cases[] = {{refused, refused}, {missing, missing}, {hostile, "'" + test::scratch_path("x\\033[2J\\a'")}};
  for (const auto& c : cases) {
    LoadError error;
    phrase_test::RecordingStreams quiet;
    ASSERT_FALSE(load_phrase_database(c.path, quiet, error));
    const CheckRun r = run({c.path});
    const std::string at = error.line > 0 ? ":" + std::to_string(error.line) : "";
    EXPECT_EQ(r.err, c.shown + at + ": error: " + error.what + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, kCheckFailed);
  }
}

// Quoted data and the loader's words are in the charset given; file names are their own bytes.
TEST(CheckCommand, TextInTheCharset) {
  const std::string warned =
      write_file("k\xe4\xe4.dat", data_file(2, "@S\x8e\x8e@ @\x1b@", "s\x84\x84=1\nmoi\n"));
  const std::string refused = write_file("k\xf6\xf6.dat", "KATEGORIAT=1\nS\x84\x84=3\n");
  const struct {
    const char* codeset;
    std::string macro, escape, category;
  } cases[] = {
      {"UTF-8", "S\xc3\x84\xc3\x84", "\xe2\x86\x90", "S\xc3\xa4\xc3\xa4"},
      {"ISO-8859-1", "S\xc4\xc4", "<", "S\xe4\xe4"},
  };
  for (const auto& c : cases) {
    const CheckRun r = run({warned, refused}, Charset(c.codeset));
    std::string category = c.category;
    category[0] = 's';
    EXPECT_EQ(r.out, report(warned, {"3: warning: macro \"@" + c.macro +
                                         "@\" names no category; did you mean \"" + category + "\"?",
                                     "3: warning: macro \"@" + c.escape + "@\" names no category",
                                     "13: warning: category \"" + category +
                                         "\" is not reached from any level template"}))
        << c.codeset;
    EXPECT_EQ(r.err, refused + ":2: error: the first category, \"" + c.category +
                         "\", declares 3 lines; it needs 10, the templates of the chat levels 0-9\n")
        << c.codeset;
  }
}

TEST(CheckCommand, StatusOfSeveralFilesIsTheWorst) {
  const std::string clean = write_file("clean.dat", data_file(1, "moi", ""));
  const std::string warned = write_file("warned.dat", data_file(1, "@X@", ""));
  const std::string missing = test::scratch_path("no_such.dat");
  EXPECT_EQ(run({clean, clean}).status, kCheckClean);
  EXPECT_EQ(run({clean, warned}).status, kCheckWarnings);
  EXPECT_EQ(run({missing, warned, clean}).status, kCheckFailed);
  const CheckRun both = run({warned, missing});
  EXPECT_TRUE(both.out.starts_with(warned + ":3: warning:")) << both.out;
  EXPECT_NE(both.err.find(missing), std::string::npos) << "the second file is still checked";
}

TEST(CheckCommand, UsageErrors) {
  const std::string clean = write_file("clean.dat", data_file(1, "moi", ""));
  const std::string usage = std::string(kCheckUsageLine) + "\n";
  const struct {
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {{}, "no FILE given"},
      {{"-s", "2"}, "no FILE given"},
      {{clean, "-s"}, "-s needs a number"},
      {{"-s", "x", clean}, "-s needs a number of 0 or more, not \"x\""},
      {{"-s-1", clean}, "-s needs a number of 0 or more, not \"-1\""},
      {{"-s", "99999999999", clean}, "-s needs a number of 0 or more, not \"99999999999\""},
      {{"-q", clean}, "unknown option -q"},
      {{clean, ""}, "a FILE name is empty"},
      {{"--dot", "-s", "1", clean}, "--dot writes the graph alone, without -s samples"},
      {{"--seed", clean}, "unknown option --seed"},
  };
  for (const auto& c : cases) {
    const CheckRun r = run(c.args);
    EXPECT_EQ(r.status, kCheckFailed) << c.problem;
    EXPECT_EQ(r.err, "velmora-check: " + c.problem + "\n" + usage);
    EXPECT_EQ(r.out, "");
  }
  // A malformed value of a long option is one line naming the option and what it takes.
  for (const std::string value : {"", "x", "-1", "18446744073709551616", "12a", " 1"}) {
    const CheckRun r = run({"--seed=" + value, clean});
    EXPECT_EQ(r.status, kCheckFailed) << value;
    EXPECT_EQ(r.err, "velmora-check: --seed needs a decimal number from 0 to 18446744073709551615, not \"" +
                         value + "\"\n");
    EXPECT_EQ(r.out, "");
  }
  const CheckRun version = run({"--version"});
  EXPECT_EQ(version.status, kCheckClean);
  EXPECT_EQ(version.out, "velmora-check " VELMORA_VERSION "\n");
  EXPECT_EQ(run({clean, "--seed=18446744073709551615", "-s1"}).status, kCheckClean);
  const CheckRun help = run({"--help"});
  EXPECT_EQ(help.status, kCheckClean);
  EXPECT_EQ(help.out, usage);
  // After "--" a name beginning with "-" is a file, and options may follow files.
  EXPECT_EQ(run({clean, "-s0"}).status, kCheckClean);
  EXPECT_EQ(run({"--", "-s"}).status, kCheckFailed);
  EXPECT_EQ(run({"--", "-s"}).err,
            "-s: error: cannot open: No such file or directory\n");  // not a usage error
}

// The same seed gives the same samples, run after run; another seed others.
TEST(CheckCommand, SeedPinsTheSamples) {
  const std::string path = write_file(
      "seeded.dat", data_file(2, "@A@ @A@ @A@",
                              "A=8\nyksi\nkaksi\nkolme\nnelj\x84\nviisi\nkuusi\nseitsem\x84n\nkahdeksan\n"));
  auto samples = [&](const std::string& seed) {
    const CheckRun r = run({"-s", "20", "--seed=" + seed, path});
    EXPECT_EQ(r.status, kCheckClean) << r.err;
    return r.out;
  };
  EXPECT_EQ(samples("7"), samples("7"));
  EXPECT_NE(samples("7"), samples("8"));
  EXPECT_NE(samples("7").find("level 0"), std::string::npos);
}

#ifdef VELMORA_DOT_PROGRAM
// Graphviz reads the --dot graph of the shipped file and of every finding's file without a word, and
// the picture names every category.
TEST(CheckCommand, DotIsReadByGraphviz) {
  std::vector<std::string> files = {VELMORA_SOURCE_DIR "/data/VELMORA.DAT"};
  for (const FileCase& c : finding_cases()) files.push_back(write_file(std::string(c.name) + ".dat", c.file));
  for (const std::string& file : files) {
    const CheckRun r = run({"--dot", file});
    ASSERT_NE(r.status, kCheckFailed) << file << r.err;
    const std::string dot_file = test::scratch_path("graph.dot"), svg = test::scratch_path("graph.svg"),
                      said = test::scratch_path("dot.err");
    std::ofstream(dot_file, std::ios::binary) << r.out;
    const std::string command =
        std::string(VELMORA_DOT_PROGRAM) + " -Tsvg '" + dot_file + "' -o '" + svg + "' 2>'" + said + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << file;
    std::ifstream said_in(said);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(said_in), {}), "") << file;
    std::ifstream svg_in(svg);
    const std::string picture(std::istreambuf_iterator<char>(svg_in), {});
    LoadError error;
    phrase_test::RecordingStreams quiet;
    const std::optional<PhraseDatabase> db = load_phrase_database(file, quiet, error);
    ASSERT_TRUE(db);
    for (const Category& category : db->categories) {
      std::string name = output_text(category.name, Charset());
      while (name.ends_with(' ')) name.pop_back();
      EXPECT_NE(picture.find(">" + name), std::string::npos) << file << ": " << name;
    }
  }
}
#endif

}  // namespace
}  // namespace velmora
