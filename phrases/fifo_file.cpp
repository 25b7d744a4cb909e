/*
 * Recognises a FIFO and reads it whole, giving notice first when no data is ready yet.
 */
#include "phrases/fifo_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "text/quote.h"

namespace velmora {
// stat follows symbolic links, so a link to a FIFO counts; a path that cannot be examined gives
// false.
bool is_fifo(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

std::string fifo_wait_line(const std::string& path, const Charset& charset, const char* what) {
  return quote_name_utf8(path, charset) + ": waiting for a program to " + what + " this FIFO (Ctrl-C quits)";
}

std::optional<ByteBlock> read_fifo(const std::string& path, const Charset& charset,
                                   const FifoWaitNotice& notice, std::string& reason) {
  // Opened without waiting for a writer; until one has written, a read would find the end at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = std::string("cannot open: ") + std::strerror(errno);
    return std::nullopt;
  }
  FileReader reader;
  reader.adopt_stream(fd);
  pollfd written{fd, POLLIN, 0};
  // A zero timeout only asks; any result but 0 skips the notice and the wait.
  if (poll(&written, 1, 0) == 0) {
    if (notice) notice(fifo_wait_line(path, charset, "write"));
    // Waits without limit, starting again when a signal interrupts it.
    while (poll(&written, 1, -1) < 0 && errno == EINTR) {
    }
  }
  // Makes reads block again; otherwise a pause by the writer would fail them with EAGAIN.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  ByteBlock block;
  if (!reader.read_to_end(block, reason)) return std::nullopt;
  return block;
}

}  // namespace velmora
