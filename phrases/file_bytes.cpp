#include "phrases/file_bytes.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <system_error>

#include "text/file_descriptor.h"

namespace velmora {
namespace {

constexpr const char* kTooLarge = "larger than 256 MiB, too large for a phrase data file";
// What a stream is asked for at a time: a pipe holds no more.
constexpr std::size_t kStreamRead = std::size_t{64} << 10;

std::string system_reason(int error_number) {
  return std::generic_category().message(error_number);
}

// Until a writer has written, a read of a FIFO opened without waiting would find its end at once.
void wait_for_writer(int fd, const FileReadHooks& hooks) {
  pollfd written{fd, POLLIN, 0};
  if (poll(&written, 1, 0) != 0) return;
  if (hooks.before_wait) hooks.before_wait();
  while (poll(&written, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

bool read_file_bytes(const std::string& path, FileBytes& file, std::string& reason,
                     const FileReadHooks& hooks) {
  // Opened without waiting, so that a FIFO without a writer can be told of before it is waited for.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    reason = "cannot open: " + system_reason(errno);
    return false;
  }
  struct stat status {};
  std::size_t expected_size = 0;  // a regular file's size when it was opened
  file.stream = true;
  if (::fstat(fd.get(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      reason = "cannot open: " + system_reason(EISDIR);
      return false;
    }
    // Files such as those of /proc say they are empty: they are read as streams.
    if (S_ISREG(status.st_mode) && status.st_size > 0) {
      if (static_cast<std::uintmax_t>(status.st_size) > kMaxFileBytes) {
        reason = kTooLarge;
        return false;
      }
      file.stream = false;
      expected_size = static_cast<std::size_t>(status.st_size);
    }
    if (S_ISFIFO(status.st_mode)) wait_for_writer(fd.get(), hooks);
  }
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);

  std::string& bytes = file.bytes;
  bytes.clear();
  for (;;) {
    // A regular file gets one byte more than its size, so that the read that fills it also finds its end.
    const std::size_t size = bytes.size();
    const std::size_t wanted = !file.stream && size <= expected_size ? expected_size - size + 1 : kStreamRead;
    const std::size_t room = std::min(wanted, kMaxFileBytes + 1 - size);
    try {
      // Grown by half at a time, never beyond the limit and a byte.
      if (bytes.capacity() < size + room)
        bytes.reserve(std::min(std::max(size + room, size + size / 2), kMaxFileBytes + 1));
      bytes.resize(size + room);
    } catch (const std::bad_alloc&) {
      reason = "cannot read: " + system_reason(ENOMEM);
      return false;
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + size, room);
    const int read_error = errno;
    bytes.resize(size + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0 && read_error == EINTR) continue;
    if (got < 0) {
      reason = "cannot read: " + system_reason(read_error);
      return false;
    }
    if (got == 0) return true;
    if (bytes.size() > kMaxFileBytes) {
      reason = kTooLarge;
      return false;
    }
    if (file.stream && hooks.go_on && !hooks.go_on(bytes)) {
      file.stopped = true;
      return true;
    }
  }
}

}  // namespace velmora
