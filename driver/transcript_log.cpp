#include "driver/transcript_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "driver/command_line.h"
#include "text/quote.h"

namespace velmora {
namespace {

// A row's code page 437 bytes as the log's text: each cell's glyph, as the screen shows it.
std::string log_text(std::string_view row, const Charset& charset) {
  const std::size_t end = row.find_last_not_of(' ');
  row = end == std::string_view::npos ? std::string_view() : row.substr(0, end + 1);
  std::string text;
  for (char c : row) text += charset.glyph(static_cast<std::uint8_t>(c));
  return text;
}

}  // namespace

std::string log_first_line(std::time_t started, std::uint64_t seed) {
  std::tm local{};
  localtime_r(&started, &local);
  char when[64];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S %z", &local);
  return version_line() + ", " + when + ", --seed=" + std::to_string(seed);
}

std::unique_ptr<TranscriptLog> TranscriptLog::open(const std::string& path, std::time_t started,
                                                   std::uint64_t seed, const Charset& charset,
                                                   std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    error = quote_name(path, charset) + ": " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<TranscriptLog> log(new TranscriptLog(fd, path, charset));
  if (!log->write_line(log_first_line(started, seed) + "\n")) {
    error = log->error_;
    return nullptr;
  }
  return log;
}

void TranscriptLog::write_row(std::string_view row) {
  if (error_.empty()) write_line(log_text(row, charset_) + "\n");
}

bool TranscriptLog::write_line(const std::string& line) {
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd_.get(), line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = quote_name(path_, charset_) + ": " + std::strerror(n < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace velmora
