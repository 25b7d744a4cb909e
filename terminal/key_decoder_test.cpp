/*
 * Feeds KeyDecoder byte strings with made-up times and compares the codes it queues with lists
 * written out by hand, so the timing rules are tested without any real waiting. The decode helper
 * plays a list of reads against one fresh UTF-8 decoder and drains its queue at the end. The
 * eight-bit test builds its decoders from a named codeset instead, and the deadline test works on
 * a decoder directly because it looks at the state between reads. Expected scan codes are plain
 * numbers, not the program's constants, so a wrong constant shows as a failure.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {
namespace {

// One read from the terminal: its bytes and the time; an empty read is a moment with nothing to read.
struct Read {
  // Holds its own length, so a NUL can be a real read: std::string(1, '\0') is one byte long,
  // while the literal "\0" would convert to an empty string and count as an idle moment.
  std::string bytes;
  // A point on the test's own clock, not a delay since the previous read: after an Escape at 0,
  // idle moments at 30 and 50 are 30 and 50 ms after it.
  std::int64_t at_ms;
};

// An extended key takes two entries in want, 0 and its scan code, so Up is {0, 0x48}. An empty
// want means that the input was swallowed or is still pending; where a plain letter such as 'q'
// follows a swallowed sequence, its code shows that the decoder took exactly the sequence and went
// back to ordinary typing.
struct DecodeCase {
  const char* name;
  std::vector<Read> reads;
  std::vector<int> want;
};

std::vector<int> decode(const std::vector<Read>& reads) {
  KeyDecoder decoder;
  for (const Read& r : reads) {
    // Only an idle moment can time a sequence out; feed() does not look at how much time has
    // passed. That is why ESC at 0 and "[A" at 500 still make Up, while an idle moment at 50
    // between them gives 27, '[' and 'A'.
    if (r.bytes.empty()) {
      decoder.no_input_at(r.at_ms);
    } else {
      decoder.feed(r.bytes, r.at_ms);
    }
  }
  // Nothing is flushed before the queue is drained, so a sequence still waiting adds no code: ESC
  // at 0 with an idle moment at 49 gives an empty list.
  std::vector<int> codes;
  while (decoder.has_key()) codes.push_back(decoder.take_key());
  return codes;
}

TEST(KeyDecoder, SequencesToCodes) {
  // Some literals are split, as in "\x1b" "b", because a hex escape takes in every hex digit after
  // it: "\x1bb" would be read as one escape, not as ESC and the letter b. Keep the split wherever
  // 0-9, a-f or A-F follows an escape.
  const DecodeCase cases[] = {
      {"plain letters", {{"aZ", 0}}, {'a', 'Z'}},
      {"CR is Enter", {{"\r", 0}}, {13}},
      {"LF (Ctrl-J) is Enter", {{"\n", 0}}, {13}},
      {"DEL is Backspace", {{"\x7f", 0}}, {8}},
      {"^H is Backspace", {{"\b", 0}}, {8}},
      {"Tab", {{"\t", 0}}, {9}},
      {"Ctrl-D stays itself", {{"\x04", 0}}, {4}},
      {"NUL is 0, 3", {{std::string(1, '\0'), 0}}, {0, 3}},
      {"CSI Up", {{"\x1b[A", 0}}, {0, 0x48}},
      {"CSI Down", {{"\x1b[B", 0}}, {0, 0x50}},
      {"SS3 Up", {{"\x1bOA", 0}}, {0, 0x48}},
      {"SS3 Down", {{"\x1bOB", 0}}, {0, 0x50}},
      {"Left, Right", {{"\x1b[D\x1b[C", 0}}, {0, 0x4B, 0, 0x4D}},
      {"SS3 Left, Right", {{"\x1bOD\x1bOC", 0}}, {0, 0x4B, 0, 0x4D}},
      {"Home, End as letters", {{"\x1b[H\x1b[F\x1bOH\x1bOF", 0}}, {0, 0x47, 0, 0x4F, 0, 0x47, 0, 0x4F}},
      {"Insert PgUp PgDn swallowed, Delete", {{"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", 0}}, {0, 0x53}},
      {"Home End as numbers", {{"\x1b[1~\x1b[4~\x1b[7~\x1b[8~", 0}}, {0, 0x47, 0, 0x4F, 0, 0x47, 0, 0x4F}},
      {"Shift+Left, Right, Home, End, Delete",
       {{"\x1b[1;2D\x1b[1;2C\x1b[1;2H\x1b[1;2F\x1b[3;2~", 0}},
       {0, 0x4B, 0, 0x4D, 0, 0x47, 0, 0x4F, 0, 0x53}},
      {"Shift+Home, End as numbers",
       {{"\x1b[1;2~\x1b[4;2~\x1b[7;2~\x1b[8;2~", 0}},
       {0, 0x47, 0, 0x4F, 0, 0x47, 0, 0x4F}},
      {"a modifier of 1 is none", {{"\x1b[1;1D\x1b[3;1~", 0}}, {0, 0x4B, 0, 0x53}},
      {"SS3 with Shift, with Ctrl swallowed", {{"\x1bO2D\x1bO5Dq", 0}}, {0, 0x4B, 'q'}},
      {"rxvt's Shift+Left, Right, Home, End, Delete",
       {{"\x1b[d\x1b[c\x1b[7$\x1b[8$\x1b[3$", 0}},
       {0, 0x4B, 0, 0x4D, 0, 0x47, 0, 0x4F, 0, 0x53}},
      {"Alt+Home, Ctrl+Delete, Ctrl+Home swallowed", {{"\x1b[1;3H\x1b[3;5~\x1b[1;5Hq", 0}}, {'q'}},
      {"Ctrl+Left, Ctrl+Right", {{"\x1b[1;5D\x1b[1;5C", 0}}, {0, 0x73, 0, 0x74}},
      {"rxvt's Ctrl+Left, Ctrl+Right", {{"\x1bOd\x1bOc", 0}}, {0, 0x73, 0, 0x74}},
      {"Alt+Left, Ctrl+Shift+Left, a bare 5 swallowed", {{"\x1b[1;3D\x1b[1;6C\x1b[5Dq", 0}}, {'q'}},
      {"Alt+b, Alt+f",
       {{"\x1b"
         "b\x1b"
         "f",
         0}},
       {0, 0x30, 0, 0x21}},
      {"Alt+B, Alt+F swallowed",
       {{"\x1b"
         "B\x1b"
         "Fq",
         0}},
       {'q'}},
      {"Alt+Backspace as ESC DEL and ESC ^H", {{"\x1b\x7f\x1b\b", 0}}, {0, 0x0E, 0, 0x0E}},
      {"Alt+b split across reads", {{"\x1b", 0}, {"b", 20}}, {0, 0x30}},
      {"Home and End only with the key's own number", {{"\x1b[2;2H\x1b[5Fq", 0}}, {'q'}},
      {"F1 SS3, F5 F10 F11 F12 swallowed", {{"\x1bOP\x1b[15~\x1b[21~\x1b[23~\x1b[24~q", 0}}, {'q'}},
      {"Linux console F1 F5 swallowed", {{"\x1b[[A\x1b[[Eq", 0}}, {'q'}},
      {"Ctrl+Up swallowed", {{"\x1b[1;5A", 0}}, {}},
      {"Shift+Up is Up", {{"\x1b[1;2A", 0}}, {0, 0x48}},
      {"rxvt's Shift+Up, Shift+Down", {{"\x1b[a\x1b[b", 0}}, {0, 0x48, 0, 0x50}},
      {"rxvt's Ctrl+Up swallowed", {{"\x1bOaq", 0}}, {'q'}},
      {"keypad Enter, digits, operators",
       {{"\x1bOM\x1bOp\x1bOy\x1bOj\x1bOo\x1bOX", 0}},
       {13, '0', '9', '*', '/', '='}},
      {"Alt+Down swallowed", {{"\x1b[1;3B", 0}}, {}},
      {"Ctrl+Alt+Left swallowed", {{"\x1b[1;7D", 0}}, {}},
      {"Ctrl+PgDn swallowed", {{"\x1b[6;5~", 0}}, {}},
      {"Shift+F1, Ctrl+F12 swallowed", {{"\x1b[1;2P\x1b[24;5~", 0}}, {}},
      {"Shift+Tab swallowed", {{"\x1b[Z", 0}}, {}},
      {"Alt+letter swallowed", {{"\x1bx", 0}}, {}},
      {"Alt+capital swallowed", {{"\x1bQ", 0}}, {}},
      {"Alt+digit swallowed",
       {{"\x1b"
         "1",
         0}},
       {}},
      {"Alt+character with no PC code", {{"\x1b!a", 0}}, {'a'}},
      {"Alt+a non-ASCII character",
       {{"\x1b\xc3\xa4"
         "b",
         0}},
       {'b'}},
      {"UTF-8 a-umlaut", {{"\xc3\xa4", 0}}, {132}},
      {"UTF-8 smiley is its byte", {{"\xe2\x98\xba", 0}}, {1}},
      {"UTF-8 with no code page glyph",
       {{"\xe2\x82\xac"
         "x",
         0}},
       {'x'}},
      {"lone continuation byte", {{"\x80x", 0}}, {'x'}},
      {"invalid lead byte", {{"\xff\xc0\xc1x", 0}}, {'x'}},
      {"overlong form", {{"\xe0\x80\xa4x", 0}}, {'x'}},
      {"surrogate", {{"\xed\xa0\x80x", 0}}, {'x'}},
      {"character cut short", {{"\xc3x", 0}}, {'x'}},
      {"unknown CSI swallowed whole", {{"\x1b[?1;2;3$yq", 0}}, {'q'}},
      {"unknown CSI letter", {{"\x1b[5Jq", 0}}, {'q'}},
      {"unknown tilde number", {{"\x1b[99~q", 0}}, {'q'}},
      {"focus report swallowed", {{"\x1b[I\x1b[O", 0}}, {}},
      {"unknown SS3", {{"\x1bO\x7fq", 0}}, {8, 'q'}},
      {"a control byte breaks a sequence off", {{"\x1b[1\r", 0}}, {13}},
      {"sequence split across reads", {{"\x1b", 0}, {"[", 10}, {"1;2", 20}, {"A", 30}}, {0, 0x48}},
      {"character split across reads", {{"\xc3", 0}, {"\xa4", 5}}, {132}},
      {"Escape then a key after 50 ms with nothing to read",
       {{"\x1b", 0}, {"", 50}, {"[A", 60}},
       {27, '[', 'A'}},
      {"no idle moment seen: still one sequence", {{"\x1b", 0}, {"[A", 500}}, {0, 0x48}},
      {"Escape not yet complete at 49 ms", {{"\x1b", 0}, {"", 49}}, {}},
      {"Escape complete at 50 ms", {{"\x1b", 0}, {"", 30}, {"", 50}}, {27}},
      {"the wait runs from the last byte", {{"\x1b", 0}, {"[", 40}, {"", 80}, {"A", 85}}, {0, 0x48}},
      {"two Escapes", {{"\x1b\x1b", 0}, {"", 60}}, {27, 27}},
      {"Escape before an arrow", {{"\x1b\x1b[A", 0}}, {27, 0, 0x48}},
      {"ESC [ alone is Alt+[, swallowed", {{"\x1b[", 0}, {"", 50}}, {}},
      {"ESC O alone is Alt+O, swallowed", {{"\x1bO", 0}, {"", 50}}, {}},
      {"unfinished sequence dropped", {{"\x1b[12", 0}, {"", 50}, {"x", 60}}, {'x'}},
      {"unfinished character dropped", {{"\xe2\x98", 0}, {"", 50}, {"x", 60}}, {'x'}},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing case by name.
  for (const DecodeCase& c : cases) EXPECT_EQ(decode(c.reads), c.want) << c.name;
}

// On an 8-bit terminal every byte is a character of its codeset, decoded into code page 437.
TEST(KeyDecoder, BytesOfAnEightBitCodeset) {
  const struct {
    const char* codeset;
    std::string bytes;
    std::vector<int> want;
  } cases[] = {
      {"ISO-8859-1", "J\xE4\xE4", {'J', 132, 132}},
      {"ISO-8859-1", "\xC4\xD6\xF6\xE9", {142, 153, 148, 130}},
      {"ISO-8859-1", "\xA4x", {'x'}},         // ¤ has no glyph
      {"ISO-8859-1", "\xC3\xA4\xB5", {230}},  // UTF-8's ä is Ã¤ here, which have no glyphs; µ has
      {"ISO-8859-1", "\x1b\xE4x", {'x'}},     // Alt with a non-ASCII character has no PC code
      {"ISO-8859-1", "\x1b[A\x1b[1;2A\x1b[1;5A", {0, 0x48, 0, 0x48}},
      {"CP850", "\x84\x94", {132, 148}},
  };
  for (const auto& c : cases) {
    // A new decoder for each case keeps state from leaking between them. The constructor stores
    // the charset only when it is not UTF-8, and that stored charset makes each byte from 0x80 up
    // a character of its own.
    KeyDecoder decoder{Charset(c.codeset)};
    decoder.feed(c.bytes, 0);
    std::vector<int> codes;
    while (decoder.has_key()) codes.push_back(decoder.take_key());
    EXPECT_EQ(codes, c.want) << c.codeset << " " << c.bytes;
  }
}

TEST(KeyDecoder, DeadlineFollowsThePendingSequence) {
  KeyDecoder decoder;
  // With no sequence begun there is nothing to time out, so the deadline is empty.
  EXPECT_FALSE(decoder.deadline());
  decoder.feed("\x1b", 100);
  EXPECT_EQ(decoder.deadline(), 150);
  decoder.feed("[", 120);
  // Each read that leaves the sequence unfinished restarts the 50 ms wait: '[' at 120 moves the
  // deadline from 150 to 170.
  EXPECT_EQ(decoder.deadline(), 170);
  decoder.feed("A", 130);
  // The final byte ends the sequence, so the deadline goes away even though Up's two codes are
  // still in the queue.
  EXPECT_FALSE(decoder.deadline());
}

// The decoder stops storing parameter bytes once it holds 33 but goes on reading up to the final
// byte. Here 'A' makes the text 34 bytes, over the limit of 32, so it is dropped without a look-up
// and 'q' is typed as usual.
TEST(KeyDecoder, OverlongSequenceIsSwallowedWhole) {
  std::string bytes = "\x1b[";
  bytes += std::string(1000, '1');
  bytes += "Aq";
  // The braces make a list of one element; parentheses would make a vector of 113 zeros, 'q' being
  // taken as the size.
  EXPECT_EQ(decode({{bytes, 0}}), std::vector<int>{'q'});
}

}  // namespace
}  // namespace velmora
