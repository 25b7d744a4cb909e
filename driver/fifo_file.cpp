/*
 * Reads a whole phrase data file from a FIFO into memory, first waiting for a writer and telling
 * the user about the wait. The descriptor is opened non-blocking, polled until something arrives,
 * then switched to blocking for the read loop, which ends when the writers have closed.
 */
#include "driver/fifo_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "text/file_descriptor.h"
#include "text/quote.h"

namespace velmora {
namespace {

constexpr std::size_t kReadSize = std::size_t{64} << 10;

}  // namespace

// stat follows symbolic links, so a link to a FIFO counts; a path it cannot examine gives false.
bool is_fifo(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

std::string fifo_wait_line(const std::string& path, const Charset& charset, const char* what) {
  return quote_name(path, charset) + ": waiting for a program to " + what + " this FIFO (Ctrl-C quits)";
}

std::optional<ByteBlock> read_fifo(const std::string& path, const Charset& charset,
                                   const FifoWaitNotice& notice, std::string& reason) {
  // Opened without waiting for a writer; until one has written, a read would find the end at once.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    reason = std::string("cannot open: ") + std::strerror(errno);
    return std::nullopt;
  }
  pollfd written{fd.get(), POLLIN, 0};
  // A zero timeout only asks, so the notice appears just when there is a real wait.
  if (poll(&written, 1, 0) == 0) {
    if (notice) notice(fifo_wait_line(path, charset, "write"));
    // Waits without limit; a signal handler's interruption restarts the wait.
    while (poll(&written, 1, -1) < 0 && errno == EINTR) {
    }
  }
  // Without this, a pause between two writes would make read fail with EAGAIN and end the load.
  fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  ByteBlock block;
  for (;;) {
    if (!block.reserve_more(kReadSize)) {
      reason = std::string("cannot read: ") + std::strerror(ENOMEM);
      return std::nullopt;
    }
    const ssize_t got = ::read(fd.get(), block.data() + block.size(), block.room());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = std::string("cannot read: ") + std::strerror(errno);
      return std::nullopt;
    }
    if (got == 0) return block;
    // A read may return less than asked for, so the block grows by what came.
    block.grow(static_cast<std::size_t>(got));
    // A FIFO has no size to check beforehand; exactly kMaxFileBytes still passes.
    if (block.size() > kMaxFileBytes) {
      reason = "larger than 256 MiB, too large for a phrase data file";
      return std::nullopt;
    }
  }
}

}  // namespace velmora
