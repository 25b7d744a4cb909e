// The --log file: the transcript appended as text in the locale's character set, one line per screen row.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "text/charset.h"
#include "text/file_descriptor.h"

namespace velmora {

class TranscriptLog {
 public:
  // Opens path for appending and writes the first line: the date and time `started` and the seed.
  // Rows are written in `charset`. nullptr with "path: reason" in error when it cannot.
  static std::unique_ptr<TranscriptLog> open(const std::string& path, std::time_t started, std::uint64_t seed,
                                             const Charset& charset, std::string& error);

  // Writes a screen row of code page 437 bytes as one line of glyphs, without its trailing blanks, at once.
  void write_row(std::string_view row);
  // "path: reason" for the first write that failed; empty while none has. Nothing is written after it.
  const std::string& error() const { return error_; }

 private:
  TranscriptLog(int fd, std::string path, const Charset& charset)
      : fd_(fd), path_(std::move(path)), charset_(charset) {}
  bool write_line(const std::string& line);

  FileDescriptor fd_;
  std::string path_;
  Charset charset_;
  std::string error_;
};

// The first line of a run's log, as "velmora 1.0, 2026-12-22 09:49:34 +0000, --seed=1766396974".
std::string log_first_line(std::time_t started, std::uint64_t seed);

}  // namespace velmora
