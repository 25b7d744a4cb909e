/*
 * Loops over write(), polling for room when the descriptor is full; the deadline is an absolute
 * monotonic_ms() time, so retries and partial writes do not extend it.
 */
#include "terminal/terminal_io.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace velmora {
namespace {

constexpr std::int64_t kLongestPollMs = 1000;

}  // namespace

bool write_until(int fd, const char* bytes, std::size_t size, std::int64_t deadline_ms) {
  // A bounded write must not block inside write(), so the descriptor is non-blocking meanwhile.
  const int flags = deadline_ms == kNoDeadline ? -1 : fcntl(fd, F_GETFL);
  const bool made_nonblocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
  if (made_nonblocking) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Recomputed each round, as one poll lasts a second at most: with 2500 ms left and no room,
      // the polls run 1000, 1000 and 500 ms.
      const std::int64_t left = deadline_ms == kNoDeadline ? kLongestPollMs : deadline_ms - monotonic_ms();
      if (left <= 0) break;
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left, kLongestPollMs)));
    } else {
      break;
    }
  }
  // The flag belongs to the open file description, so descriptors duplicated from this one would
  // stay non-blocking too.
  if (made_nonblocking) fcntl(fd, F_SETFL, flags);
  return size == 0;
}

std::int64_t monotonic_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace velmora
