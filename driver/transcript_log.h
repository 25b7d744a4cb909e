// The --log file: the transcript appended as text in the locale's character set, one line per screen row.
#pragma once

#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "phrases/fifo_file.h"
#include "text/charset.h"
#include "text/file_descriptor.h"

namespace velmora {

// Writes never wait: what a pipe's reader has not taken yet waits in a backlog of about 64 KiB,
// written as the reader takes it. When the backlog is full, the log is cut there with a line that
// says so, and the rows after it are dropped.
class TranscriptLog {
 public:
  // Opens path for appending and writes the first line: the date and time `started` and the seed.
  // Rows are written in `charset`. nullptr with "path: reason" in error when it cannot. A FIFO
  // that nobody reads yet is waited for, after `notice` has been told.
  static std::unique_ptr<TranscriptLog> open(const std::string& path, std::time_t started, std::uint64_t seed,
                                             const Charset& charset, std::string& error,
                                             const FifoWaitNotice& notice = {});

  // Writes a screen row of code page 437 bytes as one line of glyphs, without its trailing blanks, at once.
  void write_row(std::string_view row);
  // At the end: waits about a second at most for the reader to take the backlog. Rows left in it
  // then, or dropped before, are an error.
  void finish();
  // "path: reason" for the first write that failed, or for rows that were not logged; empty while
  // there is none. Nothing is written after a failed write.
  const std::string& error() const { return error_; }

 private:
  struct Pending {
    std::string text;
    bool row;  // else the first line or the note of the cut
  };

  TranscriptLog(int fd, std::string path, const Charset& charset)
      : fd_(fd), path_(std::move(path)), charset_(charset) {}
  void queue(std::string text, bool row);
  // Writes what the backlog holds while the descriptor takes it; false once a write has failed.
  bool write_backlog();

  FileDescriptor fd_;
  std::string path_;
  Charset charset_;
  std::string error_;
  std::deque<Pending> backlog_;  // oldest first; of its front, written_ bytes are written already
  std::size_t written_ = 0;
  std::size_t backlog_bytes_ = 0;  // not yet written
  bool cut_ = false;
  std::int64_t rows_dropped_ = 0;
};

}  // namespace velmora
