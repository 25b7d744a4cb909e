/*
 * Checks what the loader makes of phrase data: the database as one line of text from summary(), or
 * the refusal as describe() words it. Tables of small texts in memory pin down the format's rules,
 * limits and messages. Later tests send the same kind of bytes through a real file or a named pipe
 * and use the in-memory result as the standard to compare with, so a change to the format rules
 * shows in the tables first. The pipe tests run a writer thread beside the loader and also measure
 * how much it could write, which shows how early a refusal came.
 */
#include "phrases/loader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "phrases/file_bytes.h"
#include "phrases/phrase_test_support.h"
#include "phrases/stream_lines.h"
#include "text/scratch_dir_test_support.h"

namespace velmora {
namespace {

using phrase_test::bytes;
using phrase_test::load_text;
using phrase_test::summary;
using phrase_test::ten_templates;

// The ten templates as summary() shows them when the first stands on line `first`.
std::string templates_summary(int first) {
  std::string text;
  // Only the first template goes without the "|" before it: for first = 3 the text is "t0@3|t1@4"
  // and so on to "t9@12".
  for (int k = 0; k < 10; ++k) text += (k ? "|t" : "t") + std::to_string(k) + "@" + std::to_string(first + k);
  return text;
}
const std::string kTemplatesSummary = templates_summary(3);

// The example file: a comment, three categories, a blank line before the last.
const std::string kExample =
    ";comment\nKATEGORIAT=3\nTASOT=10\n" + ten_templates() + "TERVEHDYS=2\nmoi\nterve\n\nAIHEET=1\nsää\n";
const std::string kExampleSummary =
    "3: TASOT@3=10[" + templates_summary(4) + "] TERVEHDYS@14=2[moi@15|terve@16] AIHEET@18=1[s\x84\x84@19]";

// Puts a CR before each LF and leaves other characters alone, so the line numbers stay those of
// the LF text.
std::string crlf(std::string text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// A text that must load, with the summary() of its database as want.
struct ValidCase {
  const char* name;
  std::string file;
  std::string want;
};

TEST(Loader, ValidFiles) {
  const std::string head = "K=2\nTASOT=10\n" + ten_templates();  // lines 1-12
  const std::string longest_name(79, 'N');
  // 79 characters of name and 2 of "=1" make 81, and 173 spaces fill the header to its limit of
  // 254. The spaces do no harm to the number, since text after the digits is ignored.
  const std::string longest_header = longest_name + "=1" + std::string(254 - 81, ' ');
  const std::string longest_line(253, 'x');
  // The leading "?" makes this a reply category, whose name may pass the 79 characters other names
  // are held to.
  std::string longest_reply = "?";
  while (longest_reply.size() < 252) longest_reply += "SANA ";
  // The loop adds 5 characters at a time and stops at 256; the cut to 252 leaves exactly 2 for
  // "=1" in a header of 254.
  longest_reply.resize(252);
  // In the Ctrl-Z case the text is cut before it is judged, so the bytes \xff\xfe after the mark
  // do not turn the UTF-8 before it into code page 437. In "A=B=1" the number is read from "B=1",
  // which has no leading digits and gives 0, so A is empty and "x" lies past the last category.
  // Only the count line must hold a number; a header without one declares 0 lines. bytes() is used
  // where a text holds a NUL, at which a string made from a plain literal would end.
  const ValidCase cases[] = {
      {"the example, LF", kExample, kExampleSummary},
      {"the example, CR LF", crlf(kExample), kExampleSummary},
      {"the example in UTF-8 with a byte order mark", "\xEF\xBB\xBF" + kExample, kExampleSummary},
      {"the example, last line without a line end", kExample.substr(0, kExample.size() - 1), kExampleSummary},
      {"Ctrl-Z ends the file; what follows is never read", kExample + "\x1a" + "\xff\xfe\n=\n" + bytes("\0"),
       kExampleSummary},
      {"nothing after the last line of the last category is read",
       kExample + "no equals here\n" + std::string(600, 'x') + "\n", kExampleSummary},
      {"comments and blank lines between phrase lines are not counted",
       head + "B=3\n;x\na\n\n\nb\n;;\n;" + std::string(400, 'c') + "\nc\n",
       "2: TASOT@2=10[" + kTemplatesSummary + "] B@13=3[a@15|b@18|c@21]"},
      {"a line of spaces and a ';' after a space are phrase lines", head + "B=2\n   \n ;x\n",
       "2: TASOT@2=10[" + kTemplatesSummary + "] B@13=2[   @14| ;x@15]"},
      {"a space before '=' stays in the name", head + "TERVEHDYS =1\nmoi\n",
       "2: TASOT@2=10[" + kTemplatesSummary + "] TERVEHDYS @13=1[moi@14]"},
      {"a CR inside a line is dropped; one after a dropped CR stays", head + "B=2\na\rb\r\na\r\rb\r\n",
       "2: TASOT@2=10[" + kTemplatesSummary + "] B@13=2[ab@14|a\rb@15]"},
      {"a line of one CR is empty", head + "B=1\n\r\nx\n",
       "2: TASOT@2=10[" + kTemplatesSummary + "] B@13=1[x@15]"},
      {"numbers: white space, a sign, text after the digits",
       "K=  +2 categories\nTASOT=10 templates\n" + ten_templates() + "B=\t1x\nb\n",
       "2: TASOT@2=10[" + kTemplatesSummary + "] B@13=1[b@14]"},
      {"the name is everything before the first '='", head + "A=B=1\nx\n",
       "2: TASOT@2=10[" + kTemplatesSummary + "] A@13=0[]"},
      {"an empty name and an empty category", "K=3\nTASOT=10\n" + ten_templates() + "=1\nx\nTYHJ\x8E=0\n",
       "3: TASOT@2=10[" + kTemplatesSummary + "] @13=1[x@14] TYHJ\x8E@15=0[]"},
      {"the longest name, header and phrase line that fit",
       head + longest_header + "\n" + longest_line + "\n",
       "2: TASOT@2=10[" + kTemplatesSummary + "] " + longest_name + "@13=1[" + longest_line + "@14]"},
      {"a reply category's triggers may fill its whole header line", head + longest_reply + "=1\nb\n",
       "2: TASOT@2=10[" + kTemplatesSummary + "] " + longest_reply + "@13=1[b@14]"},
      {"a NUL byte in a comment is skipped with it", head + bytes(";\0\nB=1\nb\n"),
       "2: TASOT@2=10[" + kTemplatesSummary + "] B@14=1[b@15]"},
  };
  for (const ValidCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadError error;
    const std::optional<PhraseDatabase> db = load_text(c.file, error);
    // An ASSERT, since the next line dereferences db; a failure here ends the whole table, while a
    // wrong summary lets the next case run.
    ASSERT_TRUE(db) << describe(error);
    EXPECT_EQ(summary(*db), c.want);
  }
}

TEST(Loader, WritesOneLoadingLinePerCategoryInFileOrder) {
  LoadError error;
  std::string out;
  ASSERT_TRUE(load_text(kExample, error, &out));
  // The loader writes these lines by walking the categories after the reading has ended, so their
  // order is that of the headers.
  EXPECT_EQ(out,
            "Ladataan kategoria TASOT...\nLadataan kategoria TERVEHDYS...\nLadataan kategoria AIHEET...\n");
}

TEST(Loader, Utf8FileLoadsToTheSameBytesAsItsCodePage437Twin) {
  // "sää", "Öljy", "å" and "ÄITI" in code page 437 bytes, then in UTF-8.
  const std::string cp437 = "K=2\nTASOT=10\n" + ten_templates() + "\x8EITI=2\ns\x84\x84\n\x99ljy \x86\n";
  // These literals must reach the loader as UTF-8 bytes. The twin above is not valid UTF-8, as
  // \x8E cannot start a character, so its bytes are kept as they are.
  const std::string utf8 = "K=2\nTASOT=10\n" + ten_templates() + "ÄITI=2\nsää\nÖljy å\n";
  LoadError error;
  const std::optional<PhraseDatabase> from_cp437 = load_text(cp437, error);
  const std::optional<PhraseDatabase> from_utf8 = load_text(utf8, error);
  ASSERT_TRUE(from_cp437 && from_utf8);
  EXPECT_EQ(summary(*from_utf8), summary(*from_cp437));
  EXPECT_EQ(from_utf8->categories[1].lines[0], "s\x84\x84");

  // Lengths count characters, not UTF-8 bytes: 253 ä fit in a phrase line.
  const std::string many_a = [] {
    // 253 ä are 506 bytes in UTF-8. They pass the limit of 253 because the text is converted
    // before it is split into lines and measured.
    std::string text;
    for (int i = 0; i < 253; ++i) text += "ä";
    return text;
  }();
  const std::optional<PhraseDatabase> long_line =
      load_text("K=2\nTASOT=10\n" + ten_templates() + "B=1\n" + many_a + "\n", error);
  ASSERT_TRUE(long_line) << describe(error);
  EXPECT_EQ(long_line->categories[1].lines[0], std::string(253, '\x84'));

  // A character code page 437 lacks becomes "?".
  const std::optional<PhraseDatabase> euro =
      load_text("K=2\nTASOT=10\n" + ten_templates() + "B=1\n5 €\n", error);
  ASSERT_TRUE(euro);
  EXPECT_EQ(euro->categories[1].lines[0], "5 ?");

  // The glyphs of line feed, carriage return, bell and backspace stay inside their line as "?".
  const std::optional<PhraseDatabase> glyphs =
      load_text("K=2\nTASOT=10\n" + ten_templates() + "B=2\nkohta◙lisää ♪♪\n• ◘ ä\n", error);
  ASSERT_TRUE(glyphs) << describe(error);
  // In code page 437 the glyph ◙ is byte 10. If it were converted to that byte, the first line
  // would split after "kohta" and its rest would be taken as the second of the two declared lines.
  EXPECT_EQ(glyphs->categories[1].lines, (std::vector<std::string>{"kohta?lis\x84\x84 ??", "? ? \x84"}));
}

// A text that must be refused. describe() leaves the notes out, so want covers only the place and
// the main message.
struct BadCase {
  const char* name;
  std::string file;
  std::string want;  // describe() of the error
};

TEST(Loader, RefusesBadFilesWithTheLineToBlame) {
  const std::string head = "K=2\nTASOT=10\n" + ten_templates();  // lines 1-12
  // The over-long cases go just past a limit: "K=1" and 251 spaces make 254 against 253, "B=1" and
  // 252 spaces make 255 against 254. The long reply name is refused as a header, 1 + 253 + 2 = 256
  // characters, because the header's length is checked before the name's. The literals after \0
  // and \x1a are split in two because a "1" or "b" directly after the escape would be read as part
  // of it. "B=5" with two phrases and a blank line is 3 short, as the blank one does not count.
  const BadCase cases[] = {
      {"empty file", "",
       "t.dat: no count line: the first line that is not a comment gives the number of "
       "categories, as in KATEGORIAT=15"},
      {"only comments", ";a\n\n;b",
       "t.dat: no count line: the first line that is not a comment gives the number "
       "of categories, as in KATEGORIAT=15"},
      {"count line without '='", ";x\nKATEGORIAT 3\n",
       "t.dat:2: the count line has no \"=\": it gives the number of categories, as in KATEGORIAT=15"},
      {"count of 0", "K=0\n", "t.dat:1: the count line gives 0 categories; at least 1 is needed"},
      {"count without digits", "K=kolme\n",
       "t.dat:1: the count line's \"kolme\" is not a number: it gives the number of categories, as in "
       "KATEGORIAT=15"},
      {"count of words", "X=kaksi\n",
       "t.dat:1: the count line's \"kaksi\" is not a number: it gives the number of categories, as in "
       "KATEGORIAT=15"},
      {"count left out", ";x\nK=\n",
       "t.dat:2: the count line's \"\" is not a number: it gives the number of categories, as in "
       "KATEGORIAT=15"},
      {"a sign without digits", "K= -\n",
       "t.dat:1: the count line's \" -\" is not a number: it gives the number of categories, as in "
       "KATEGORIAT=15"},
      {"a count in letters shown as glyphs", "K=\x1b[2J\n",
       "t.dat:1: the count line's \"←[2J\" is not a number: it gives the number of categories, as in "
       "KATEGORIAT=15"},
      {"negative count", "K=-3\n", "t.dat:1: the count line gives -3 categories; at least 1 is needed"},
      {"count line too long", "K=1" + std::string(251, ' ') + "\n",
       "t.dat:1: the count line is 254 characters long; at most 253 fit"},
      {"header without '='", head + "\nTERVEHDYS 2\nmoi\n",
       "t.dat:14: the category header has no \"=\": it gives the name and the number of lines, as in "
       "TERVEHDYS=12"},
      {"negative line count", head + "B=-1\n", "t.dat:13: category \"B\" declares -1 lines"},
      {"header too long though its name and number are fine", head + "B=1" + std::string(252, ' ') + "\nb\n",
       "t.dat:13: the category header is 255 characters long; at most 254 fit"},
      {"name too long", head + std::string(80, 'N') + "=1\nb\n",
       "t.dat:13: the category name is 80 characters long; at most 79 fit"},
      {"reply name too long", head + "?" + std::string(253, 'N') + "=1\nb\n",
       "t.dat:13: the category header is 256 characters long; at most 254 fit"},
      {"phrase line too long", head + "B=2\nb\n" + std::string(254, 'x') + "\n",
       "t.dat:15: the phrase line is 254 characters long; at most 253 fit"},
      {"NUL in a phrase line", head + bytes("B=1\nb\0b\n"), "t.dat:14: the phrase line holds a NUL byte"},
      {"NUL in a header", head + bytes("B\0=1\nb\n"), "t.dat:13: the category header holds a NUL byte"},
      {"NUL in the count line",
       bytes("K=\0"
             "1\n"),
       "t.dat:1: the count line holds a NUL byte"},
      {"first category with 9 lines", "K=1\nTASOT=9\n" + ten_templates(),
       "t.dat:2: the first category, \"TASOT\", declares 9 lines; it needs 10, the templates of the chat "
       "levels 0-9"},
      {"file ends before a category", "K=3\nTASOT=10\n" + ten_templates() + "B=1\nb\n;end\n",
       "t.dat:1: the count line declares 3 categories, but the file ends after 2"},
      {"file ends inside a category", head + "B=5\nb\nb\n\n",
       "t.dat:13: the file ends 3 lines short of category \"B\", which declares 5"},
      {"Ctrl-Z ends the file inside a category",
       head + "B=2\nb\n\x1a"
              "b\n",
       "t.dat:13: the file ends 1 line short of category \"B\", which declares 2"},
      {"a huge declared count in a small file", head + "B=2000000000\nb\n",
       "t.dat:13: the file ends 1999999999 lines short of category \"B\", which declares 2000000000"},
      {"a count beyond 32 bits saturates", "K=99999999999\nTASOT=10\n" + ten_templates(),
       "t.dat:1: the count line declares 2147483647 categories, but the file ends after 1"},
      {"a control byte in a name is shown as its glyph", head + "\x1b[31m=-1\n",
       "t.dat:13: category \"←[31m\" declares -1 lines"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    LoadError error;
    EXPECT_FALSE(load_text(c.file, error));
    // Compared even when the load wrongly succeeded; error is then still empty, so the failure
    // shows both facts.
    EXPECT_EQ(describe(error), c.want);
  }
}

TEST(Loader, FindsCrNulAndCtrlZFarIntoALargeFile) {
  std::string comments;  // lines 1-1000, 100 kB
  // Each comment is ";", 98 letters and a line end, 100 bytes in all, so the bytes under test come
  // after the first 100000.
  for (int k = 0; k < 1000; ++k) comments += ";" + std::string(98, 'c') + "\n";
  const std::string head = comments + "K=2\nTASOT=10\n" + ten_templates();  // lines 1001-1012
  const std::pair<std::string, std::string> cases[] = {
      {head + "B=2\r\nb\r\n\r\nc\r\r\n", "B@1013=2[b@1014|c\r@1016]"},
      {head + bytes("B=1\nb\0\n"), "t.dat:1014: the phrase line holds a NUL byte"},
      {head + "B=2\nb\n\x1a" + "c\n",
       "t.dat:1013: the file ends 1 line short of category \"B\", which declares 2"},
  };
  for (const auto& [file, want] : cases) {
    SCOPED_TRACE(want);
    LoadError error;
    const std::optional<PhraseDatabase> db = load_text(file, error);
    // Either outcome becomes one string, so a case that loads when it should be refused, or the
    // reverse, fails with the actual result in view.
    const std::string got = db ? summary(*db) : describe(error);
    // want is only the part of interest, searched for in the whole; a failure prints at most the
    // last 200 characters, where the second category stands.
    EXPECT_NE(got.find(want), std::string::npos) << got.substr(got.size() > 200 ? got.size() - 200 : 0);
  }
}

TEST(Loader, ReadsFilesAndNamesWhyOneCannotBeOpened) {
  const std::filesystem::path dir = test::scratch_dir() / "loader";
  std::filesystem::create_directories(dir);
  const std::string good = (dir / "good.dat").string();
  // The temporary stream is closed at the end of this statement, so the whole file is on disk
  // before the loader opens it.
  std::ofstream(good, std::ios::binary) << crlf(kExample);

  phrase_test::RecordingStreams streams;
  LoadError error;
  const std::optional<PhraseDatabase> db = load_phrase_database(good, streams, error);
  ASSERT_TRUE(db) << describe(error);
  EXPECT_EQ(summary(*db), kExampleSummary);

  const std::string missing = (dir / "missing.dat").string();
  const std::string huge = (dir / "huge.dat").string();  // sparse: refused before it is read
  // resize_file needs a file that exists, so an empty one is made first and then extended to one
  // byte over the limit.
  std::ofstream(huge, std::ios::binary).close();
  std::filesystem::resize_file(huge, kMaxFileBytes + 1);
  // None of these refusals has a line to name, so describe() gives "FILE: what". The empty path is
  // shown as "" and is the one case that gets the hint about -f.
  const std::pair<std::string, std::string> cases[] = {
      {huge, huge + ": larger than 256 MiB, too large for a phrase data file"},
      {missing, missing + ": cannot open: No such file or directory"},
      {dir.string(), dir.string() + ": cannot open: Is a directory"},
      {"",
       "\"\": cannot open: No such file or directory (the name follows -f directly, as in -fVELMORA.DAT)"},
  };
  for (const auto& [path, want] : cases) {
    EXPECT_FALSE(load_phrase_database(path, streams, error));
    // One error serves all cases: each refusal assigns a whole new LoadError, so nothing of the
    // case before remains in it.
    EXPECT_EQ(describe(error), want);
  }
  std::filesystem::remove_all(dir);
}

// A data file given as a stream: a writer feeds a named pipe while the loader reads it.
struct StreamRun {
  std::optional<PhraseDatabase> db;
  LoadError error;
  std::string out;
  std::size_t written = 0;  // what the writer got into the pipe before it ended or the loader left
};

// Writes head, then tail again and again until endless_bytes are written or the reader is gone.
StreamRun load_stream(const std::string& head, const std::string& tail = "", std::size_t endless_bytes = 0) {
  // Writing to a pipe whose reader has gone would by default end the process with SIGPIPE.
  // Ignored, it makes write() return -1 instead, which is how the writer learns that the loader
  // has left. The setting stays in force for the rest of the process.
  std::signal(SIGPIPE, SIG_IGN);
  const std::string fifo = test::scratch_path("stream.dat");
  // mkfifo fails on a path that exists, so a pipe left by an interrupted run is cleared away
  // first.
  std::filesystem::remove(fifo);
  EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  StreamRun run;
  // The writer needs its own thread: opening a named pipe blocks until the other end is opened
  // too, and a pipe holds only a limited amount before write() waits for the reader. The thread
  // touches only run.written, while the loader fills run.error on the calling thread.
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    // Writes all of bytes, going on after a partial write; false once the pipe takes no more.
    auto put = [&](const std::string& bytes) {
      for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
        run.written += static_cast<std::size_t>(n);
      }
      return true;
    };
    // With endless_bytes at 0 the loop does not run and head is sent just once. A larger
    // endless_bytes needs a tail that is not empty, or written would never grow and the loop would
    // not end. Closing the descriptor afterwards is what gives the loader its end of file.
    bool open = put(head);
    while (open && run.written < endless_bytes) open = put(tail);
    ::close(fd);
  });
  phrase_test::RecordingStreams streams;
  // The phrase lines must stay readable after this move, as summary() reads them from run.db
  // later.
  if (std::optional<PhraseDatabase> db = load_phrase_database(fifo, streams, run.error))
    run.db.emplace(std::move(*db));
  run.out = streams.out;
  // The join must come before run is returned, since the thread writes to it by reference, and
  // only after it may written be read. It relies on the loader having closed its end of the pipe
  // by now: a writer still in mid-text then gets an error and stops.
  writer.join();
  std::filesystem::remove(fifo);
  return run;
}

TEST(Loader, AStreamLoadsLikeTheSameBytesInAFile) {
  const std::string head = "K=2\nTASOT=10\n" + ten_templates();
  const std::string files[] = {
      kExample,
      "",
      crlf(kExample),
      "\xEF\xBB\xBF" + kExample,
      kExample + "\x1a" + bytes("\0\n\0"),
      // UTF-8 up to a byte that is not: every line is code page 437 after all.
      head + "B=2\n" + std::string(200, 'x') + "ä\n\x84\n",
      head + "B=2\n" + std::string(250, '-') + "ää\n;\x84\n" + std::string(253, 'y') + "\n",
      head + "B=1\n\x84" + std::string(300, 'x') + "\n",
      head + bytes("B=2\nb\n\0\n"),
      "K=3\n" + std::string(100000, ';') + "\nTASOT=10\n" + ten_templates(),
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file.substr(0, 40));
    LoadError want_error;
    std::string want_out;
    const std::optional<PhraseDatabase> want = load_text(file, want_error, &want_out);
    const StreamRun run = load_stream(file);
    // Both must agree before either is dereferenced below.
    ASSERT_EQ(run.db.has_value(), want.has_value()) << describe(run.error);
    if (want) {
      EXPECT_EQ(summary(*run.db), summary(*want));
    } else {
      // Line and message are compared apart because describe() would also put in the file's name,
      // which differs between pipe and memory.
      EXPECT_EQ(run.error.line, want_error.line);
      EXPECT_EQ(run.error.what, want_error.what);
    }
    // This holds for refused texts too: the categories accepted before the bad line are announced
    // once. A stream that passes the line-by-line check is not announced there, only by the load
    // that follows.
    EXPECT_EQ(run.out, want_out);
  }
}

// A text of about 1 MiB whose comments put `character` across every 64 KiB boundary, each time cut
// after a different one of its bytes: a file is read and judged in pieces, and no piece may judge half
// a character. `tail` ends the text.
std::string straddling_text(const std::string& head, const std::string& character, const std::string& tail) {
  // head must end before the first boundary, or the resize below would cut it.
  std::string text = head + ";";
  constexpr std::size_t kBoundary = std::size_t{64} << 10;
  for (std::size_t k = 1; k <= 16; ++k) {
    // How many bytes of character lie before the boundary: from 1 to one less than its size, so
    // the boundary falls inside it. For the 3 bytes of "€" it goes 2, 1, 2, 1; for "ä" it is 1
    // each time. A character of a single byte would make this a division by zero.
    const std::size_t before = 1 + k % (character.size() - 1);
    while (text.size() < k * kBoundary - before) text += text.size() % 100 == 0 ? "\n;" : "c";
    // Brings the text to the exact length, as the "\n;" added at each multiple of 100 may
    // overshoot it by one.
    text.resize(k * kBoundary - before, 'c');
    text += character;
  }
  return text + "\n" + tail;
}

TEST(Loader, AFileReadInPiecesLoadsLikeItsBytesInMemory) {
  const std::string head = "K=2\nTASOT=10\n" + ten_templates() + "B=1\nsää\n";
  const std::string path = test::scratch_path("pieces.dat");
  // These take 2, 3 and 4 bytes in UTF-8.
  for (const std::string character : {"ä", "€", "😀"}) {
    // One stray byte near the end of 1 MiB decides how "sää" at its start is read: with \x84 or an
    // unfinished \xC3 in the tail the text is code page 437, and each ä stays as its two bytes
    // \xC3\xA4. After a Ctrl-Z the stray byte does not count. In the fourth case the mark is part
    // of the repeated piece, so the text already ends at the first boundary.
    const struct {
      std::string file;
      std::string line;  // what the phrase line "sää" becomes
    } cases[] = {
        {straddling_text(head, character, ""), "s\x84\x84"},
        {straddling_text(head, character, ";\x84\n"), "s\xC3\xA4\xC3\xA4"},
        {straddling_text(head, character, "\x1a;\x84\n"), "s\x84\x84"},
        {straddling_text(head, character + "\x1a", ";\x84\n"), "s\x84\x84"},
        {crlf(straddling_text(head, character, ";\xC3\n")), "s\xC3\xA4\xC3\xA4"},
    };
    for (const auto& [file, line] : cases) {
      SCOPED_TRACE(character + " " + file.substr(file.size() - 8));
      std::ofstream(path, std::ios::binary) << file;
      phrase_test::RecordingStreams streams;
      LoadError error;
      const std::optional<PhraseDatabase> db = load_phrase_database(path, streams, error);
      const std::optional<PhraseDatabase> want = load_text(file, error);
      ASSERT_TRUE(db && want) << describe(error);
      // Here the pieces must add up to what one block in memory gives; the next line checks the
      // decoding itself, which both loads could get wrong alike.
      EXPECT_EQ(summary(*db), summary(*want));
      EXPECT_EQ(db->categories[1].lines[0], line);
    }
  }
}

TEST(Loader, AStreamIsRefusedAtItsFirstBadLineWithoutBeingReadOn) {
  const std::string head = "K=2\nTASOT=10\n" + ten_templates();
  struct Case {
    const char* name;
    std::string head, tail;
    std::string want;
    // The bytes the writer may have got rid of by the time the loader leaves; a loader that read
    // on would pass this bound.
    std::size_t most_written;
  };
  // Large enough that a loader reading to the end exceeds the bound of each case, yet finite, so
  // that such a failure still ends.
  constexpr std::size_t kEndless = std::size_t{64} << 20;
  constexpr std::size_t kPipe = std::size_t{1} << 20;  // what may sit in the pipe and the first reads
  // The NUL cases have no line end at all, so the refusal cannot wait for one. The endless phrase
  // line is judged only after kLongestStreamLine bytes, 1048576, hence its larger bound.
  const Case cases[] = {
      {"NUL bytes without end", "", std::string(4096, '\0'), "stream.dat:1: the count line holds a NUL byte",
       kPipe},
      {"lines without '=' without end", "", "y\n",
       "stream.dat:1: the count line has no \"=\": it gives the number of categories, as in KATEGORIAT=15",
       kPipe},
      {"a phrase line without end", head + "B=1\n", std::string(4096, 'x'),
       "stream.dat:14: the phrase line runs on for more than 1048576 bytes; at most 253 characters fit",
       kLongestStreamLine + kPipe},
      {"a NUL in a phrase line without end", head + "B=1\nab", bytes("\0"),
       "stream.dat:14: the phrase line holds a NUL byte", kPipe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StreamRun run = load_stream(c.head, c.tail, kEndless);
    EXPECT_FALSE(run.db);
    // Cuts the directory off the pipe's path; this works as long as the message itself holds no
    // "/".
    EXPECT_EQ(describe(run.error).substr(describe(run.error).rfind('/') + 1), c.want);
    EXPECT_LT(run.written, c.most_written);
  }
}

}  // namespace
}  // namespace velmora
