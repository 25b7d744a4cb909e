#include "driver/pipe_reader.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace velmora {
namespace {

constexpr int kLookEveryMs = 5;
constexpr int kLongestWaitMs = 1000;
// Between the reader's read and its write of the same bytes.
constexpr int kPassingOnMs = 30;

}  // namespace

void wait_for_pipe_reader(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode)) return;
  for (int waited = 0; waited < kLongestWaitMs; waited += kLookEveryMs) {
    int unread = 0;
    if (ioctl(fd, FIONREAD, &unread) != 0 || unread == 0) break;
    poll(nullptr, 0, kLookEveryMs);
  }
  poll(nullptr, 0, kPassingOnMs);
}

}  // namespace velmora
