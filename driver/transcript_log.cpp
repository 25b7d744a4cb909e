/*
 * Appends screen rows to a file or pipe without holding up the chat. All text passes through one
 * queue: open() puts in the first line and write_row() the rows, and write_backlog() writes from
 * the front until the descriptor takes no more. Once the log is open only finish() waits, up to
 * kEndWait, and then counts the rows that did not get out. The first error stays in error_ and
 * stops all further writing.
 */
#include "driver/transcript_log.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "driver/program_name.h"
#include "text/quote.h"

namespace velmora {
namespace {

// About 800 rows: many minutes of the room for a reader that has stopped for a while.
constexpr std::size_t kBacklogBytes = std::size_t{64} << 10;
// At the end, the longest wait for the reader, as for the terminal.
constexpr std::chrono::milliseconds kEndWait{1000};
constexpr const char* kCutNote =
    "velmora: the log's reader fell behind; the rows after this line were dropped\n";

// A row's code page 437 bytes as the log's text: each cell's glyph, as the screen shows it.
std::string log_text(std::string_view row, const Charset& charset) {
  // Blanks are trimmed while the row is still code page bytes, one per cell. A row of nothing but
  // blanks becomes an empty line.
  const std::size_t end = row.find_last_not_of(' ');
  return charset.glyph_text(end == std::string_view::npos ? std::string_view() : row.substr(0, end + 1));
}

// The first line of a run's log, as "velmora 1.0, 2026-12-22 09:49:34 +0000, --seed=1766396974".
std::string log_first_line(std::time_t started, std::uint64_t seed) {
  std::tm local{};
  localtime_r(&started, &local);
  char when[64];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S %z", &local);
  return version_line() + ", " + when + ", --seed=" + std::to_string(seed);
}

}  // namespace

std::unique_ptr<TranscriptLog> TranscriptLog::open(const std::string& path, std::time_t started,
                                                   std::uint64_t seed, const Charset& charset,
                                                   std::string& error, const FifoWaitNotice& notice) {
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY;
  // Opened without blocking, a FIFO with no reader fails with ENXIO instead of waiting silently.
  // That leaves room to give the notice before the second open, which does block until a reader
  // comes. Other kinds of file can give ENXIO too, hence the is_fifo check.
  int fd = ::open(path.c_str(), kFlags | O_NONBLOCK, 0666);
  if (fd < 0 && errno == ENXIO && is_fifo(path)) {  // nobody reads it yet
    if (notice) notice(fifo_wait_line(path, charset, "read"));
    do {
      fd = ::open(path.c_str(), kFlags, 0666);
    } while (fd < 0 && errno == EINTR);
  }
  if (fd < 0) {
    error = quote_name_utf8(path, charset) + ": " + std::strerror(errno);
    return nullptr;
  }
  // The description is the log's own, so its writes alone stop waiting (a regular file's never do).
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<TranscriptLog> log(new TranscriptLog(fd, path, charset));
  log->queue(log_first_line(started, seed) + "\n", false);
  // A full pipe is no failure here: write_backlog() returns true and the line stays queued.
  if (!log->write_backlog()) {
    error = log->error_;
    return nullptr;
  }
  return log;
}

void TranscriptLog::write_row(std::string_view row) {
  if (!error_.empty()) return;
  if (cut_) {
    ++rows_dropped_;
    return;
  }
  // Older text goes first, which also frees space before queue() measures the new row. Without
  // this, the log could be cut although the reader had caught up.
  if (!write_backlog()) return;
  queue(log_text(row, charset_) + "\n", true);
  write_backlog();
}

void TranscriptLog::queue(std::string text, bool row) {
  // With rows of 80 bytes, 819 fit (65520 of 65536) and the next would make 65600, so the note
  // takes its place. The note is queued even if it passes the limit, and cut_ keeps later rows
  // out, so it appears once.
  if (backlog_bytes_ + text.size() > kBacklogBytes) {
    cut_ = true;
    rows_dropped_ += row ? 1 : 0;
    text = kCutNote;
    row = false;
  }
  backlog_bytes_ += text.size();
  backlog_.push_back({std::move(text), row});
}

bool TranscriptLog::write_backlog() {
  while (error_.empty() && !backlog_.empty()) {
    const std::string& text = backlog_.front().text;
    const ssize_t n = ::write(fd_.get(), text.data() + written_, text.size() - written_);
    if (n < 0 && errno == EINTR) continue;
    // Still true, as nothing has failed: the rest waits for the next call.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    // A write that takes nothing would repeat for ever, so 0 counts as a failure; it sets no
    // errno, hence EIO.
    if (n <= 0) {
      error_ = quote_name_utf8(path_, charset_) + ": " + std::strerror(n < 0 ? errno : EIO);
      return false;
    }
    // A write may take part of a line. If 30 of 80 bytes go, the next write starts at byte 30 and
    // 50 stay in the count.
    written_ += static_cast<std::size_t>(n);
    backlog_bytes_ -= static_cast<std::size_t>(n);
    if (written_ == text.size()) {
      backlog_.pop_front();
      written_ = 0;
    }
  }
  return error_.empty();
}

void TranscriptLog::finish() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + kEndWait;
  while (write_backlog() && !backlog_.empty()) {
    // Measured against a fixed end on each turn, so a reader that takes a little at a time cannot
    // stretch the wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    pollfd writable{fd_.get(), POLLOUT, 0};
    if (poll(&writable, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
  }
  // Rows dropped after the cut plus rows still queued; one written in part counts as lost. The
  // first line and the note are not rows, so they are left out.
  const std::int64_t lost =
      rows_dropped_ + std::count_if(backlog_.begin(), backlog_.end(), [](const Pending& p) { return p.row; });
  if (error_.empty() && lost > 0)
    error_ = quote_name_utf8(path_, charset_) + ": the log's reader fell behind; " + std::to_string(lost) +
             (lost == 1 ? " row was" : " rows were") + " not logged";
}

}  // namespace velmora
