/*
 * Runs check_main in process on small data files written to the scratch directory and compares its
 * standard output, standard error and exit status with the expected text, mostly whole and byte
 * for byte. data_file and chain build the files, write_file stores them, run gives one finished
 * run and report puts the file name before each expected line. The tables carry the cases, so a
 * new finding or trap is one more entry in them. The FIFO test needs a second thread, because the
 * checker waits there until somebody writes. The last tests are built only where a Graphviz
 * program is configured; they pass the --dot output through it and look at the positions and names
 * it draws. Inputs are CP437 bytes, while expected text is UTF-8 unless a test chooses another
 * charset.
 */
#include "check/check_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>

#include "check/samples.h"
#include "phrases/loader.h"
#include "phrases/phrase_test_support.h"
#include "text/scratch_dir_test_support.h"
#include "text/scripted_random_test_support.h"

namespace velmora {
namespace {

// A data file of `count` categories: the count line (line 1), TASOT (line 2) with the level 0 template
// on line 3 and plain templates "t1".."t9" on lines 4-12, then `rest` from line 13.
std::string data_file(int count, const std::string& level0, const std::string& rest) {
  // The count includes TASOT itself, so a file with two categories in rest needs 3. It is not
  // checked against rest, which lets tests pass a wrong count on purpose. level0 has to be a
  // single line, or the line numbers that the tests expect shift.
  std::string text = "KATEGORIAT=" + std::to_string(count) + "\nTASOT=10\n" + level0 + "\n";
  // Plain words without "@", so that only level 0 leads to other categories and these lines cause
  // no finding of their own.
  for (int k = 1; k < 10; ++k) text += "t" + std::to_string(k) + "\n";
  return text + rest;
}

// Writes the bytes unchanged and returns the full path. A later call with the same name replaces
// the file, so a table of cases can reuse one name.
std::string write_file(const std::string& name, const std::string& bytes) {
  const std::string path = test::scratch_path(name);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the checker opens it. Binary mode keeps the CP437 bytes and line ends as they are.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// What one run leaves behind: its exit status and the whole text of both streams, kept apart so
// that a test can tell a warning from a refusal.
struct CheckRun {
  int status;
  std::string out, err;
};

// Calls check_main as the program would, with args being those after the program name. Each call
// has fresh streams and a fresh random source, so nothing carries over from one run to the next.
CheckRun run(const std::vector<std::string>& args, const Charset& charset = Charset()) {
  std::ostringstream out, err;
  // The script is empty; tests that print samples through it expect the first line of each
  // category to be drawn. A --seed option replaces this source inside check_main.
  ScriptedRandom random({});
  const int status = check_main(args, out, err, random, charset);
  return {status, out.str(), err.str()};
}

// Expected report lines, each "LINE: warning: text", for the file at path.
std::string report(const std::string& path, const std::vector<std::string>& lines) {
  // An empty list gives an empty string, which is how a clean file is expected to print nothing at
  // all.
  std::string text;
  for (const std::string& line : lines) text += path + ":" + line + "\n";
  return text;
}

// Categories C<first>..C<last>, two lines each, every one naming the next; the last holds "x".
std::string chain(int first, int last) {
  std::string text;
  for (int k = first; k <= last; ++k)
    text += "C" + std::to_string(k) + "=1\n" + (k < last ? "@C" + std::to_string(k + 1) + "@" : "x") + "\n";
  return text;
}

// One file and the report it must give. want holds the lines without the path, each beginning with
// its line number; an empty want means a clean file and also decides the expected exit status.
struct FileCase {
  const char* name;
  std::string file;
  std::vector<std::string> want;
};

// One file for each finding the checker makes, with its report.
std::vector<FileCase> finding_cases() {
  // Two of these pass the 493 characters of a message: "@L@@L@" gives 500, and with a space
  // between the macros 501. One alone fits, so the line that joins them is the one to blame and
  // not the line of x itself.
  const std::string x250(250, 'x');
  // With " @R@" after it a level of the recursion adds 101 characters. The 32 levels that are
  // expanded give 32 * 101 = 3232, the length expected in the recursion case; the macro on the
  // deepest level is cut and adds nothing.
  const std::string x100(100, 'x');
  std::string ten_c, fifty_d;
  // Together with fifty_d this makes 10 * 50 = 500 macros @D@, each leading through E, F and G to
  // one "x". Uncut that is 500 characters, but it takes 1 + 10 + 500 * 4 = 2011 macros, so the
  // macro limit stops it early and the checker reports the 497 characters its samples reached
  // instead of a computed length.
  for (int i = 0; i < 10; ++i) ten_c += "@C@";
  for (int i = 0; i < 50; ++i) fifty_d += "@D@";
  return {
      {"clean", data_file(2, "@TERVEHDYS@ mit\x84 kuuluu?", "TERVEHDYS=2\nmoi\nterve\n"), {}},
      {"the whisper category and what it names, reached by the room",
       data_file(3, "moi", "?>=1\nkuule @?@, @A@\nA=1\nx\n"),
       {}},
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
      {"reply categories are roots, and @?@ is the alias, not a category",
       data_file(4, "@?@ moi", "?MOI HEI=1\nmoi @?@, @VAIN@\nVAIN=1\nvain vastauksissa\n?*=1\nniin?\n"),
       {}},
      {"a chain of macros as deep as the room expands", data_file(33, "@C1@", chain(1, 32)), {}},
      {"a chain of macros one deeper: C32's macro is cut",
       data_file(34, "@C1@ @C1@", chain(1, 33)),
       {"76: warning: macro \"@C33@\" is nested deeper than the 32 levels the room expands (counting "
        "from line 3), so it gives nothing"}},
      {"a reply line starts one level down",
       data_file(34, "moi", "?MOI=1\n@C2@\n" + chain(2, 33)),
       {"76: warning: macro \"@C33@\" is nested deeper than the 32 levels the room expands (counting "
        "from line 14), so it gives nothing"}},
      {"a cycle on the way is gone round once",
       data_file(34, "@A@", "A=2\n@a@\n@C2@\n" + chain(2, 33)),
       {"77: warning: macro \"@C33@\" is nested deeper than the 32 levels the room expands (counting "
        "from line 3), so it gives nothing"}},
      {"reply lines are checked like any other",
       data_file(4, "moi", "?MOI=2\n@L@@L@\n@E@ @X@\nL=1\n" + x250 + "\nE=1\n@E@\n"),
       {"14: warning: expansion can reach 500 characters; a message holds 493",
        "15: warning: macro \"@X@\" names no category",
        "18: warning: category \"E\" can only expand into itself without end"}},
      {"the alias counts at its longest, nine characters",
       data_file(4, "moi", "?MOI=1\n@L@@L@@?@\n?HEI=1\n@L@@L@x@?@\nL=1\n" + std::string(242, 'x') + "\n"),
       {"16: warning: expansion can reach 494 characters; a message holds 493"}},
      {"a reply category without trigger words",
       data_file(4, "moi", "?=1\nx\n?   =1\ny\n?*=1\nz\n"),
       {"13: warning: reply category \"?\" has no trigger words, so it never answers",
        "15: warning: reply category \"?   \" has no trigger words, so it never answers"}},
      {"trigger words an earlier reply category takes",
       data_file(4, "moi", "?KIIT* MO* KII=1\nx\n?KIITOS kiitti HEI kiit* KII* MOI*=1\ny\n?\x8eL\x8e=1\nz\n"),
       {"15: warning: trigger \"KIITOS\" is already taken by \"KIIT*\" of the reply category at line 13",
        "15: warning: trigger \"kiitti\" is already taken by \"KIIT*\" of the reply category at line 13",
        "15: warning: trigger \"kiit*\" is already taken by \"KIIT*\" of the reply category at line 13",
        "15: warning: trigger \"MOI*\" is already taken by \"MO*\" of the reply category at line 13"}},
      {"trigger words that no word of a line matches, which take nothing from later ones",
       data_file(3, "moi", "?MIT\x8e? HEI-HEI MO*I :) KIIT*=1\nx\n?KIIT* MO=1\ny\n"),
       {"13: warning: trigger \"MIT\xc3\x84?\" never matches: the words of a line are runs of letters and "
        "digits",
        "13: warning: trigger \"HEI-HEI\" never matches: the words of a line are runs of letters and digits",
        "13: warning: trigger \"MO*I\" never matches: the words of a line are runs of letters and digits",
        "13: warning: trigger \":)\" never matches: the words of a line are runs of letters and digits",
        "15: warning: trigger \"KIIT*\" is already taken by \"KIIT*\" of the reply category at line 13"}},
      {"letter case beyond A-Z in trigger words",
       data_file(3, "moi", "?\x8eL\x8e=1\nx\n?\x84l\x84 \x94=1\ny\n"),
       {"15: warning: trigger \"\xc3\xa4l\xc3\xa4\" is already taken by \"\xc3\x84L\xc3\x84\" of the reply "
        "category at line 13"}},
      {"a second fallback, and a category hidden by its name",
       data_file(5, "moi", "?*=1\nx\n? *=1\ny\n?MOI=1\nz\n?moi=1\nw\n"),
       {"15: warning: trigger \"*\" is already taken by \"*\" of the reply category at line 13",
        "19: warning: category \"?moi\" is never reached: the one at line 17 has the same name"}},
      {"macros with names taken by replies, which give nothing",
       data_file(2, "@?MOI@ @?EI@ @?@ @?MOI@", "?MOI=1\nmoi @?MOI@\n"),
       {"3: warning: macro \"@?MOI@\" begins with \"?\": such names are taken by reply categories and the "
        "alias @?@",
        "3: warning: macro \"@?EI@\" begins with \"?\": such names are taken by reply categories and the "
        "alias @?@",
        "14: warning: macro \"@?MOI@\" begins with \"?\": such names are taken by reply categories and the "
        "alias @?@"}},
      {"findings in file line order",
       data_file(2, "@X@ @A@", "A=2\n ;x\n@Y@\n"),
       {"3: warning: macro \"@X@\" names no category",
        "14: warning: line begins with a space before \";\": it is "
        "a phrase line, not a comment",
        "15: warning: macro \"@Y@\" names no category"}},
  };
}

// Runs the table one file at a time. The same path is rewritten for each case, so the case name is
// added to the failure messages to tell which file it was.
TEST(CheckCommand, OneFileForEachFinding) {
  for (const FileCase& c : finding_cases()) {
    const std::string path = write_file("finding.dat", c.file);
    const CheckRun r = run({path});
    EXPECT_EQ(r.out, report(path, c.want)) << c.name;
    // The status is derived from the expected report, so no entry can ask for warnings and a clean
    // status together.
    EXPECT_EQ(r.status, c.want.empty() ? kCheckClean : kCheckWarnings) << c.name;
    // Findings belong on standard output alone; standard error is kept for refusals, usage errors
    // and the FIFO line.
    EXPECT_EQ(r.err, "") << c.name;
  }
}

// The first 100 macros naming no category get a suggestion; past them a note says, once, that the rest
// get none.
TEST(CheckCommand, SuggestionsForTheFirstHundredUnknownMacros) {
  // 100 is the last count without a note. With 103 the note must come once, before the 101st
  // macro, and not again for the two after it.
  for (const int misspelt : {100, 103}) {
    std::string lines;
    for (int k = 0; k < misspelt; ++k) lines += "@TERVEHDYZ@\n";
    // The template names the category correctly, so the category is reached and the misspelt
    // macros are the only findings.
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
  // Refused at its content: the count line has no "=". The next two paths are not created, so they
  // fail at opening, where the name is the only thing of interest.
  const std::string refused = write_file("refused.dat", "KATEGORIAT 3\n");
  const std::string missing = test::scratch_path("no_such.dat");
  const std::string hostile = test::scratch_path("x\x1b[2J\a");
  // For the hostile name the closing quote is inside the argument of scratch_path. The quotes
  // therefore enclose the whole path, directory included, and the escape and bell bytes show as
  // \033 and \a.
  const struct {
    std::string path, shown;
  } cases[] = {{refused, refused}, {missing, missing}, {hostile, "'" + test::scratch_path("x\\033[2J\\a'")}};
  for (const auto& c : cases) {
    LoadError error;
    phrase_test::RecordingStreams quiet;
    // The file is first loaded directly, to take the line and reason from the loader itself. The
    // test thus fixes the form of the error line and leaves the loader free to change its wording.
    ASSERT_FALSE(load_phrase_database(c.path, quiet, error));
    const CheckRun r = run({c.path});
    // The line number is left out when the loader gives none, as refusal_line does for an error
    // that has no place in the file.
    const std::string at = error.line > 0 ? ":" + std::to_string(error.line) : "";
    EXPECT_EQ(r.err, c.shown + at + ": error: " + error.what + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, kCheckFailed);
  }
}

// Quoted data and the loader's words are in the charset given; file names are their own bytes.
TEST(CheckCommand, TextInTheCharset) {
  // The file name holds bytes that are letters in ISO-8859-1 but are not valid UTF-8. They have to
  // appear unchanged under both charsets, although the text quoted from inside the file is
  // converted.
  const std::string warned =
      write_file("k\xe4\xe4.dat", data_file(2, "@S\x8e\x8e@ @\x1b@", "s\x84\x84=1\nmoi\n"));
  const std::string refused = write_file("k\xf6\xf6.dat", "KATEGORIAT=1\nS\x84\x84=3\n");
  // The byte 0x1b is shown as a glyph: an arrow in UTF-8, and "<" in ISO-8859-1, which has no such
  // arrow. category is spelt with the capital S that the refused file uses.
  const struct {
    const char* codeset;
    std::string macro, escape, category;
  } cases[] = {
      {"UTF-8", "S\xc3\x84\xc3\x84", "\xe2\x86\x90", "S\xc3\xa4\xc3\xa4"},
      {"ISO-8859-1", "S\xc4\xc4", "<", "S\xe4\xe4"},
  };
  for (const auto& c : cases) {
    // Both files go through one run, so warnings on one stream and the refusal on the other are
    // checked under the same charset.
    const CheckRun r = run({warned, refused}, Charset(c.codeset));
    std::string category = c.category;
    // The warned file writes the name with a small s, and a report shows a name as its header
    // spells it. Only this one byte differs from the refused file's name.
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

// Standard error that tells another thread when its first line has been flushed.
class FirstLineSignal : public std::stringbuf {
 public:
  // To be called once, and before the stream is handed to the other thread: a promise gives out
  // its future a single time and throws on a second request.
  std::future<void> first_line() { return flushed_.get_future(); }

 protected:
  // Called when the stream is flushed, as std::endl does after the FIFO line. Text that is written
  // but not flushed does not count, so the test also shows that the waiting line reaches the user
  // before the wait begins.
  int sync() override {
    // told_ keeps a later flush from setting the promise again, which would throw. A flush before
    // a line is complete leaves the signal for the next one.
    if (!told_ && str().find('\n') != std::string::npos) {
      told_ = true;
      flushed_.set_value();
    }
    // Zero reports success; -1 would put the stream into a failed state and lose the text after
    // it.
    return 0;
  }

 private:
  std::promise<void> flushed_;
  // Used only inside sync, so only by the thread that writes the stream, and it needs no lock.
  bool told_ = false;
};

// The line that a FIFO is waited for names it in the charset, as the error lines do.
TEST(CheckCommand, FifoWaitLineInTheCharset) {
  const std::string fifo = test::scratch_path("w\xe4it.fifo");
  // mkfifo fails if the name already exists, so whatever an earlier run left there is removed
  // first.
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FirstLineSignal err_buffer;
  // Taken before the thread starts, so the signal cannot be given before there is somebody to
  // receive it.
  std::future<void> told = err_buffer.first_line();
  std::ostream err(&err_buffer);
  std::ostringstream out;
  // No exit status of the checker is -1, so a thread that never set it would show in the last
  // expectation.
  int status = -1;
  // The checker blocks until the FIFO has a writer, and this test is that writer, so the two have
  // to run on separate threads.
  std::thread check([&] {
    ScriptedRandom random({});
    status = check_main({fifo}, out, err, random, Charset("ISO-8859-1"));
  });
  // The result is kept and not asserted here: leaving the function now would destroy a thread that
  // is still running, and that ends the whole test program. The time limit bounds the wait for a
  // line that never comes.
  const bool waited = told.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // Not blocking: with no reader at the other end (a fault) the open fails rather than waits.
  const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) {
    const std::string data = data_file(1, "moi", "");
    EXPECT_EQ(write(writer, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    // The reader sees the end of the data only when the last writer closes. Without this the
    // loader would go on reading and the join below would not return.
    close(writer);
  }
  // status, out and err_buffer are read only after this point; until the thread has ended it may
  // still be writing them.
  check.join();
  EXPECT_TRUE(waited);
  EXPECT_GE(writer, 0);
  EXPECT_EQ(err_buffer.str(),
            "velmora-check: " + fifo + ": waiting for a program to write this FIFO (Ctrl-C quits)\n");
  EXPECT_EQ(status, kCheckClean) << out.str();
}

// The statuses rise with gravity (0 clean, 1 warnings, 2 failed), and the largest one wins
// whatever the order of the files.
TEST(CheckCommand, StatusOfSeveralFilesIsTheWorst) {
  const std::string clean = write_file("clean.dat", data_file(1, "moi", ""));
  const std::string warned = write_file("warned.dat", data_file(1, "@X@", ""));
  const std::string missing = test::scratch_path("no_such.dat");
  EXPECT_EQ(run({clean, clean}).status, kCheckClean);
  EXPECT_EQ(run({clean, warned}).status, kCheckWarnings);
  // The failure comes first, so this shows that neither the warning nor the clean file after it
  // lowers the status.
  EXPECT_EQ(run({missing, warned, clean}).status, kCheckFailed);
  const CheckRun both = run({warned, missing});
  EXPECT_TRUE(both.out.starts_with(warned + ":3: warning:")) << both.out;
  EXPECT_NE(both.err.find(missing), std::string::npos) << "the second file is still checked";
}

// Covers what is refused before any file is opened, then the options that end the run early or are
// accepted at their bounds.
TEST(CheckCommand, UsageErrors) {
  const std::string clean = write_file("clean.dat", data_file(1, "moi", ""));
  // Follows the problem line for each case in the table below. A malformed --seed value, tested
  // after the table, is reported without it.
  const std::string usage = std::string(kCheckUsageLine) + "\n";
  // "-s 2" takes 2 as its value, so no file is left. "-s-1" has its value attached and is refused
  // as negative, and 99999999999 does not fit an int. "--seed" without "=" is not taken as the
  // seed option at all, nor as -s, because its second character is "-"; it ends as an unknown
  // option.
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
      {{"--answer=moi", "-s1", clean}, "--answer writes its answers alone, without --dot or -s samples"},
      {{"--dot", "--answer=moi", clean}, "--answer writes its answers alone, without --dot or -s samples"},
      // Arguments that would act on the terminal are shown with escapes.
      {{"-\x1b[2J", clean}, "unknown option '-\\033[2J'"},
      {{"-s", "1\xc2\x9b", clean}, "-s needs a number of 0 or more, not '1\\302\\233'"},
  };
  for (const auto& c : cases) {
    const CheckRun r = run(c.args);
    EXPECT_EQ(r.status, kCheckFailed) << c.problem;
    EXPECT_EQ(r.err, "velmora-check: " + c.problem + "\n" + usage);
    EXPECT_EQ(r.out, "");
  }
  // A malformed value of a long option is one line naming the option and what it takes.
  for (const std::string value : {"", "x", "-1", "18446744073709551616", "12a", " 1"}) {
    // 18446744073709551616 is 2 to the power 64, one more than the largest seed. The sign, the
    // leading space and the trailing letter show that the whole value has to be digits.
    const CheckRun r = run({"--seed=" + value, clean});
    EXPECT_EQ(r.status, kCheckFailed) << value;
    EXPECT_EQ(r.err, "velmora-check: --seed needs a decimal number from 0 to 18446744073709551615, not \"" +
                         value + "\"\n");
    EXPECT_EQ(r.out, "");
  }
  // Neither --version nor --help needs a FILE, and both write to standard output, since the user
  // asked for the text.
  const CheckRun version = run({"--version"});
  EXPECT_EQ(version.status, kCheckClean);
  EXPECT_EQ(version.out, "velmora-check " VELMORA_VERSION "\n");
  // The largest seed is accepted, with the options placed after the file.
  EXPECT_EQ(run({clean, "--seed=18446744073709551615", "-s1"}).status, kCheckClean);
  const CheckRun help = run({"--help"});
  EXPECT_EQ(help.status, kCheckClean);
  EXPECT_EQ(help.out, usage);
  // After "--" a name beginning with "-" is a file, and options may follow files.
  EXPECT_EQ(run({clean, "-s0"}).status, kCheckClean);
  // A usage error would give the same status, so the next check looks at the message to show that
  // "-s" was really opened as a file. Both rely on no file named "-s" in the working directory.
  EXPECT_EQ(run({"--", "-s"}).status, kCheckFailed);
  EXPECT_EQ(run({"--", "-s"}).err,
            "-s: error: cannot open: No such file or directory\n");  // not a usage error
}

// The same seed gives the same samples, run after run; another seed others.
TEST(CheckCommand, SeedPinsTheSamples) {
  // Three macros with eight choices each give 512 possible texts for a sample, so over 20 samples
  // two seeds are very unlikely to agree by chance.
  const std::string path = write_file(
      "seeded.dat", data_file(2, "@A@ @A@ @A@",
                              "A=8\nyksi\nkaksi\nkolme\nnelj\x84\nviisi\nkuusi\nseitsem\x84n\nkahdeksan\n"));
  // Uses a separate run for each call, so equal output comes from the seed alone and not from a
  // shared generator. The clean status also shows that the file itself has no findings to mix into
  // the comparison.
  auto samples = [&](const std::string& seed) {
    const CheckRun r = run({"-s", "20", "--seed=" + seed, path});
    EXPECT_EQ(r.status, kCheckClean) << r.err;
    return r.out;
  };
  EXPECT_EQ(samples("7"), samples("7"));
  EXPECT_NE(samples("7"), samples("8"));
  // Makes sure that the outputs compared above do contain samples.
  EXPECT_NE(samples("7").find("level 0"), std::string::npos);
}

// The traps an author falls into, one file each, and every line velmora-check prints for it: the
// refusal with the notes that point at its cause, or the warning.
TEST(CheckCommand, TrapsTellWhereTheyBegin) {
  const struct {
    const char* trap;
    std::string file;
    int status;
    std::vector<std::string> out, err;  // "LINE: ..." after the file's name
  } cases[] = {
      {"a category past the count",
       data_file(1, "moi", "?*=1\nmit\x84?\n"),
       kCheckWarnings,
       {"13: warning: the count line says 1 category, so this header and its lines are never loaded; set the "
        "count on line 1 to 2"},
       {}},
      {"three past the count, the last short of its lines",
       data_file(2, "@A@", "A=1\na\nB=1\nb\nC=1\nc\nD=3\n"),
       kCheckWarnings,
       {"15: warning: the count line says 2 categories, so this header, the 2 after it and their lines are "
        "never loaded; set the count on line 1 to 5"},
       {}},
      {"no count line",
       "TASOT=10\n" + phrase_test::ten_templates() + "A=1\na\n",
       kCheckFailed,
       {},
       {"2: error: the category header has no \"=\": it gives the name and the number of lines, as in "
        "TERVEHDYS=12",
        "1: note: this line, \"TASOT=10\", was read as the count line and line 2, \"t0\", as the first "
        "category header: if it is a category, the count line before it is missing (as in KATEGORIAT=15)"}},
      {"a count one too high",
       data_file(3, "@A@ @B@", "A=5\na\nb\nc\nd\nB=2\n:)\nkoira\n"),
       kCheckFailed,
       {},
       {"19: error: the category header has no \"=\": it gives the name and the number of lines, as in "
        "TERVEHDYS=12",
        "13: note: category \"A\" declares 5 lines, the last of them line 18, so line 19 was read as the "
        "next "
        "header"}},
      {"a count one too low",
       data_file(3, "@A@ @B@", "A=3\na\nb\nc\nd\nB=1\nb\n"),
       kCheckFailed,
       {},
       {"17: error: the category header has no \"=\": it gives the name and the number of lines, as in "
        "TERVEHDYS=12",
        "13: note: category \"A\" declares 3 lines, the last of them line 16, so line 17 was read as the "
        "next "
        "header"}},
      {"a line read as a comment",
       data_file(3, "@A@ @B@", "A=4\na\n;b\nc\nd\nB=1\nkoira\n"),
       kCheckFailed,
       {},
       {"19: error: the category header has no \"=\": it gives the name and the number of lines, as in "
        "TERVEHDYS=12",
        "13: note: category \"A\" declares 4 lines, the last of them line 18, so line 19 was read as the "
        "next "
        "header",
        "15: note: this line among those of category \"A\" begins with \";\": it was read as a comment, not "
        "counted as one of its lines"}},
      {"a category of no lines before a phrase line",
       data_file(3, "@A@", "A=0\nkoira\nB=1\nb\n"),
       kCheckFailed,
       {},
       {"14: error: the category header has no \"=\": it gives the name and the number of lines, as in "
        "TERVEHDYS=12",
        "13: note: category \"A\" declares 0 lines, so line 14 was read as the next header"}},
      {"letters swapped in a macro",
       data_file(2, "@HYMOI@", "HYMIO=1\n:)\n"),
       kCheckWarnings,
       {"3: warning: macro \"@HYMOI@\" names no category; did you mean \"HYMIO\"?",
        "13: warning: category \"HYMIO\" is not reached from any level template"},
       {}},
  };
  // Both streams are compared whole. A refusal with notes is several lines that each begin with
  // the path, so report serves for the errors as it does for the warnings.
  for (const auto& c : cases) {
    const std::string path = write_file("trap.dat", c.file);
    const CheckRun r = run({path});
    EXPECT_EQ(r.status, c.status) << c.trap;
    EXPECT_EQ(r.out, report(path, c.out)) << c.trap;
    EXPECT_EQ(r.err, report(path, c.err)) << c.trap;
  }
}

// Lines that reply categories answer (line 13 onward): ?12 MOI HEI, ?KIIT* PÄIVÄÄ and the fallback.
const std::string kAnswering =
    "?12 MOI HEI=2\nmoi @?@\nhei\n?KIIT* P\x8eIV\x8e\x8e=1\nole hyv\x84 @?@\n?*=1\nmit\x84?\n";

// What answers each --answer text: the category's header line, the trigger and the word, then three
// samples (the scripted source draws each category's first line); the status says whether every text
// gets an answer other than the fallback.
TEST(CheckCommand, AnswerNamesWhatAnswersEachText) {
  const std::string path = write_file("answers.dat", data_file(4, "moi", kAnswering));
  // An answered text gets three samples, each indented by two spaces, with "Vieras" where the line
  // has @?@. The first line of the category is drawn each time, so its second line, "hei", does
  // not appear.
  const std::string moi = "  moi Vieras\n  moi Vieras\n  moi Vieras\n";
  const std::string kiitos = "  ole hyv\xc3\xa4 Vieras\n  ole hyv\xc3\xa4 Vieras\n  ole hyv\xc3\xa4 Vieras\n";
  const std::string fallback = "  mit\xc3\xa4?\n  mit\xc3\xa4?\n  mit\xc3\xa4?\n";
  // report begins right after the file name: with ":LINE:" when a category answers, and with a
  // bare ":" when there is no answer and so no header to point at.
  const struct {
    std::string text, report;
  } cases[] = {
      {"moi", ":13: \"moi\" is answered by trigger MOI (the word \"moi\")\n" + moi},
      {"no HEI kaikille", ":13: \"no HEI kaikille\" is answered by trigger HEI (the word \"HEI\")\n" + moi},
      {"kiitti!", ":16: \"kiitti!\" is answered by trigger KIIT* (the word \"kiitti\")\n" + kiitos},
      // Finnish letters match in either case.
      {"hyv\xc3\xa4\xc3\xa4 p\xc3\xa4iv\xc3\xa4\xc3\xa4",
       ":16: \"hyv\xc3\xa4\xc3\xa4 p\xc3\xa4iv\xc3\xa4\xc3\xa4\" is answered by trigger "
       "P\xc3\x84IV\xc3\x84\xc3\x84 "
       "(the word \"p\xc3\xa4iv\xc3\xa4\xc3\xa4\")\n" +
           kiitos},
      // The address is removed: "12" would be the first trigger, and "5>" alone is no line at all.
      {"12:hei", ":13: \"12:hei\" is answered by trigger HEI (the word \"hei\")\n" + moi},
      {"5>Kiitos", ":16: \"5>Kiitos\" is answered by trigger KIIT* (the word \"Kiitos\")\n" + kiitos},
      {"huomenta 12", ":13: \"huomenta 12\" is answered by trigger 12 (the word \"12\")\n" + moi},
      {"moikka", ":18: \"moikka\" gets only the fallback\n" + fallback},
      {"!!", ":18: \"!!\" gets only the fallback\n" + fallback},
      {"5>", ": \"5>\" gets no answer\n"},
      {":   ", ": \":   \" gets no answer\n"},
      {"", ": \"\" gets no answer\n"},
      {"x\x1b[2J", ":18: 'x\\033[2J' gets only the fallback\n" + fallback},
  };
  // Collects the path and then each text of the loop, for one run that has to give the same
  // reports as the separate runs.
  std::vector<std::string> all = {path};
  std::string all_reports;
  for (const auto& c : cases) {
    const CheckRun r = run({"--answer=" + c.text, path});
    EXPECT_EQ(r.out, path + c.report);
    EXPECT_EQ(r.err, "");
    // Only an answer by a trigger word counts as clean. A fallback and no answer both give the
    // warning status, although neither is an error.
    EXPECT_EQ(r.status, c.report.find(" is answered ") != std::string::npos ? kCheckClean : kCheckWarnings)
        << c.text;
    all.push_back("--answer=" + c.text);
    all_reports += path + c.report;
  }
  // Several texts: one report each, in the order given.
  const CheckRun several = run(all);
  EXPECT_EQ(several.out, all_reports);
  // One text without a trigger is enough for the warning status, however many others are answered.
  EXPECT_EQ(several.status, kCheckWarnings);
  // The counterpart: with each text answered by a trigger, several of them still give a clean
  // status.
  EXPECT_EQ(run({"--answer=moi", "--answer=5>kiitos", path}).status, kCheckClean);

  // The last of 40 triggers, a header past the 79 characters of other names.
  const std::string forty =
      write_file("forty.dat", data_file(2, "moi", phrase_test::forty_triggers() + "=1\nvastaus @?@\n"));
  // The question mark is not part of the reported word, and the trigger is shown in the spelling
  // of the header while the word keeps that of the text.
  const CheckRun last = run({"--answer=no san40?", forty});
  EXPECT_EQ(last.out, forty + ":13: \"no san40?\" is answered by trigger SAN40 (the word \"san40\")\n" +
                          "  vastaus Vieras\n  vastaus Vieras\n  vastaus Vieras\n");
  EXPECT_EQ(last.status, kCheckClean);

  // Without a fallback nothing answers a line no trigger takes; a category without lines gives nothing.
  const std::string bare = write_file("bare.dat", data_file(3, "moi", "?MOI=0\n?HEI=1\nhei\n"));
  // "moi" does match the trigger of ?MOI, but that category has no lines to draw from, so the
  // report is the same as for a text that nothing matches, without a header line.
  const CheckRun none = run({"--answer=moikka", "--answer=moi", bare});
  EXPECT_EQ(none.out, bare + ": \"moikka\" gets no answer\n" + bare + ": \"moi\" gets no answer\n");
  EXPECT_EQ(none.status, kCheckWarnings);
}

#ifdef VELMORA_DOT_PROGRAM
// Reads all bytes unchanged. A file that cannot be opened gives an empty string, so a drawing that
// was not made shows up as missing text in the caller's checks.
std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What Graphviz makes of a graph in a format: its output, and what it said on standard error.
struct Drawn {
  // said is kept apart from the exit status because Graphviz can warn about a graph and still draw
  // it.
  std::string out, said;
};
// Goes through fixed file names that the next call overwrites, so the results are read into
// strings before returning.
Drawn draw(const std::string& graph, const std::string& format) {
  const std::string dot_file = test::scratch_path("graph.dot"), drawn = test::scratch_path("graph.out"),
                    said = test::scratch_path("dot.err");
  std::ofstream(dot_file, std::ios::binary) << graph;
  // The paths stand in single quotes for the shell, so the scratch directory may contain spaces
  // but no single quote. format goes in unquoted and has to be a plain word such as svg or plain.
  const std::string command = std::string(VELMORA_DOT_PROGRAM) + " -T" + format + " '" + dot_file + "' >'" +
                              drawn + "' 2>'" + said + "'";
  // std::system returns when the command has ended, so both output files are complete when they
  // are read. A failure is recorded without stopping, and the graph is printed with it.
  EXPECT_EQ(std::system(command.c_str()), 0) << graph;
  return {file_text(drawn), file_text(said)};
}

// Text as Graphviz's SVG writes it: the characters of markup as entities, and "-" as a character
// reference.
std::string svg_text(std::string_view text) {
  // Works through the text once, so the "&" of an entity just written is not escaped again. For
  // example "?>" becomes "?&gt;".
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '-')
      out += "&#45;";
    else
      out += c;
  }
  return out;
}

// Graphviz reads the --dot graph of the shipped file and of every finding's file without a word, and
// the picture names every category (the whisper category ?> as ?&gt;).
TEST(CheckCommand, DotIsReadByGraphviz) {
  std::vector<std::string> files = {VELMORA_SOURCE_DIR "/data/VELMORA.DAT"};
  // The case name becomes the file name, and so also the label of the graph, which puts spaces,
  // commas and other marks of the names before Graphviz too. A case name therefore must not
  // contain "/".
  for (const FileCase& c : finding_cases()) files.push_back(write_file(std::string(c.name) + ".dat", c.file));
  for (const std::string& file : files) {
    const CheckRun r = run({"--dot", file});
    // Warnings are normal here, as most of these files were written to cause one; only a refused
    // file would leave no graph to draw.
    ASSERT_NE(r.status, kCheckFailed) << file << r.err;
    const Drawn drawn = draw(r.out, "svg");
    EXPECT_EQ(drawn.said, "") << file;
    const std::string& picture = drawn.out;
    LoadError error;
    phrase_test::RecordingStreams quiet;
    // Loads the file a second time, to take the expected names from the database and not from the
    // graph under test.
    const std::optional<PhraseDatabase> db = load_phrase_database(file, quiet, error);
    ASSERT_TRUE(db);
    for (const Category& category : db->categories) {
      // The names in the database are CP437 bytes. They are turned into the same UTF-8 glyphs that
      // the graph uses before the search.
      std::string name = Charset().glyph_text(category.name);
      while (name.ends_with(' ')) name.pop_back();
      // The ">" closes the opening tag of an SVG text element, so the name has to stand at the
      // start of a text. What follows it is not checked, which is why the trailing spaces can be
      // dropped above.
      EXPECT_NE(picture.find(">" + svg_text(name)), std::string::npos) << file << ": " << name;
    }
  }
}

// A node's place in Graphviz's plain output: "node NAME X Y ...".
struct Place {
  // Only the position is kept, in the units of the plain format, where x grows to the right and y
  // upward.
  double x = 0, y = 0;
};
// Maps node names to positions. It splits lines at blanks, so it suits the plain identifiers of
// this graph, such as c0 and level3, but not names with spaces in them.
std::map<std::string, Place> places(const std::string& plain) {
  std::map<std::string, Place> at;
  std::istringstream lines(plain);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string kind, name;
    Place place;
    // The "graph" line also has a word and two numbers after its kind, so the kind is compared as
    // well; other lines are passed over.
    if (words >> kind >> name >> place.x >> place.y && kind == "node") at[name] = place;
  }
  return at;
}

// Left to right: the first category, then its level templates in one rank, 0 at the top and 9 at the
// bottom, then what they lead to; the legend names every colour and what an edge's number counts. The
// shipped file's graph is one whose crossings Graphviz would lessen by moving the templates.
TEST(CheckCommand, DotDrawsTheTemplatesInOrderUnderTheirCategory) {
  // The small file is needed beside the shipped one to show that the order also holds when only
  // level 0 leads anywhere. In both, the second category has to be reached from a template, or c1
  // would have no reason to stand to the right of them.
  for (const std::string& file : {std::string(VELMORA_SOURCE_DIR "/data/VELMORA.DAT"),
                                  write_file("levels.dat", data_file(2, "@A@", "A=1\n@X@\n"))}) {
    const CheckRun r = run({"--dot", file});
    ASSERT_NE(r.status, kCheckFailed) << r.err;
    const std::map<std::string, Place> at = places(draw(r.out, "plain").out);
    // Stops here if the nodes are missing, because at() in the comparisons below would throw.
    ASSERT_TRUE(at.contains("c0") && at.contains("c1")) << r.out;
    for (int level = 0; level < 10; ++level) {
      const std::string name = "level" + std::to_string(level);
      ASSERT_TRUE(at.contains(name)) << name;
      EXPECT_LT(at.at("c0").x, at.at(name).x) << file << ": " << name;
      EXPECT_LT(at.at(name).x, at.at("c1").x) << file << ": " << name;
      // Equal x means one rank: the templates form a single column.
      EXPECT_DOUBLE_EQ(at.at(name).x, at.at("level0").x) << file << ": " << name;
      if (level > 0) {
        // y grows upward, so a higher level has to have the smaller y to be drawn below the one
        // before it.
        EXPECT_LT(at.at(name).y, at.at("level" + std::to_string(level - 1)).y) << file << ": " << name;
      }
    }
    // Looked for in the DOT text, not in the picture. The whole legend is expected for both files,
    // also for states that none of the file's categories is in.
    for (const std::string words :
         {"reply category", "never answers", "not reached", "hidden by an earlier name",
          "only expands into itself", "empty", "names no category", "N: macros in the lines"})
      EXPECT_NE(r.out.find(words), std::string::npos) << file << ": " << words;
  }
}

// Reply categories are roots beside the first category, in a colour of their own, and lead on as
// any category does.
TEST(CheckCommand, DotDrawsReplyCategoriesAsRoots) {
  // Nodes are numbered in file order from TASOT as c0, so A is c1, ?MOI is c2 and ?* is c3. The
  // edge from c2 to c1 is labelled 1 for the single macro @A@ in the line of ?MOI.
  const std::string path =
      write_file("replies.dat", data_file(4, "@A@", "A=1\nx\n?MOI=1\n@A@\n?*=1\nniin\n"));
  const CheckRun r = run({"--dot", path});
  ASSERT_EQ(r.status, kCheckClean) << r.out;
  for (const char* node :
       {"c2 [label=\"?MOI\\n1 line\\nreply category\", color=darkgreen",
        "c3 [label=\"?*\\n1 line\\nreply category\", color=darkgreen", "c2 -> c1 [label=\"1\"]"})
    EXPECT_NE(r.out.find(node), std::string::npos) << node << "\n" << r.out;
  const std::map<std::string, Place> at = places(draw(r.out, "plain").out);
  ASSERT_TRUE(at.contains("c2") && at.contains("c3") && at.contains("level0")) << r.out;
  // The same x as c0 puts the reply categories in the first rank, left of the level templates.
  for (const char* reply : {"c2", "c3"}) {
    EXPECT_DOUBLE_EQ(at.at(reply).x, at.at("c0").x) << reply;
    EXPECT_LT(at.at(reply).x, at.at("level0").x) << reply;
  }
}

// A reply category whose trigger words match no word of a line never answers either.
TEST(CheckCommand, DotDrawsReplyCategoriesOfUnmatchableTriggersAsNeverAnswering) {
  // Both triggers of the first category contain marks that no word of a line has. The second has
  // ":(" as well, but HEI can still match, so that category keeps the reply colour.
  const std::string path =
      write_file("unmatchable.dat", data_file(3, "moi", "?MIT\x8e? :)=1\nx\n?HEI :(=1\ny\n"));
  const CheckRun r = run({"--dot", path});
  // The triggers that cannot match are findings too, so the status is the warning one although
  // only the graph is written.
  ASSERT_EQ(r.status, kCheckWarnings) << r.out;
  for (const char* node :
       {"c1 [label=\"?MIT\xc3\x84? :)\\n1 line\\nreply category\\nnever answers\", color=purple",
        "c2 [label=\"?HEI :(\\n1 line\\nreply category\", color=darkgreen"})
    EXPECT_NE(r.out.find(node), std::string::npos) << node << "\n" << r.out;
}

// A reply category that can never answer, with no trigger words or all of them taken by earlier ones,
// is drawn in a colour of its own; one with a trigger left keeps the reply colour.
TEST(CheckCommand, DotDrawsReplyCategoriesThatNeverAnswer) {
  // In the third reply category "moi" is taken by MOI and KIITOS by KIIT*, so nothing is left to
  // it. The fourth loses KIITOS as well but keeps HEI, and so still answers.
  const std::string path = write_file(
      "silent.dat",
      data_file(5, "moi", "?MOI KIIT*=1\nmoi\n?=1\nx\n?moi KIITOS=1\nhei\n?KIITOS HEI=1\nterve\n"));
  const CheckRun r = run({"--dot", path});
  ASSERT_EQ(r.status, kCheckWarnings) << r.out;
  for (const char* node :
       {"c1 [label=\"?MOI KIIT*\\n1 line\\nreply category\", color=darkgreen",
        "c2 [label=\"?\\n1 line\\nreply category\\nnever answers\", color=purple",
        "c3 [label=\"?moi KIITOS\\n1 line\\nreply category\\nnever answers\", color=purple",
        "c4 [label=\"?KIITOS HEI\\n1 line\\nreply category\", color=darkgreen",
        "legend_mark1 [label=\"never answers\", color=purple"})
    EXPECT_NE(r.out.find(node), std::string::npos) << node << "\n" << r.out;
  // An empty standard error shows that Graphviz accepts the colours and labels of these nodes.
  EXPECT_EQ(draw(r.out, "plain").said, "");
}

// One graph for each file, in order, each labelled with its file's name; Graphviz draws them all.
TEST(CheckCommand, DotGivesOneGraphForEachFile) {
  // One clean file and one with a warning, so the status also shows that --dot reports the
  // findings it does not print.
  const std::string first = write_file("first.dat", data_file(1, "moi", ""));
  const std::string second = write_file("second.dat", data_file(1, "@X@", ""));
  const CheckRun r = run({"--dot", first, second});
  EXPECT_EQ(r.status, kCheckWarnings);
  // If there were no graph at all, one + 1 would wrap round to 0, the second search would find
  // nothing either, and the assertion below would catch it.
  const std::size_t one = r.out.find("digraph"), two = r.out.find("digraph", one + 1);
  ASSERT_NE(two, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("digraph", two + 1), std::string::npos);
  // The text before the second "digraph" belongs to the first file and the rest to the second, so
  // these two checks fix the order as well as the labels.
  EXPECT_NE(r.out.substr(0, two).find("label=\"" + first + "\""), std::string::npos);
  EXPECT_NE(r.out.substr(two).find("label=\"" + second + "\""), std::string::npos);
  const Drawn drawn = draw(r.out, "plain");
  EXPECT_EQ(drawn.said, "");
  std::size_t drawings = 0;
  std::istringstream lines(drawn.out);
  // Plain output begins each drawing with a line "graph ", so the number of such lines is the
  // number of graphs that were read and drawn.
  for (std::string line; std::getline(lines, line);) drawings += line.starts_with("graph ");
  EXPECT_EQ(drawings, 2u) << drawn.out;
}
#endif

}  // namespace
}  // namespace velmora
