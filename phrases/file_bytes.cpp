#include "phrases/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace velmora {
namespace {

constexpr const char* kTooLarge = "larger than 256 MiB, too large for a phrase data file";

std::string system_reason(int error_number) {
  return std::generic_category().message(error_number);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool read_file_bytes(const std::string& path, std::string& bytes, std::string& reason) {
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    reason = "cannot open: " + system_reason(errno);
    return false;
  }
  struct stat status {};
  if (::fstat(file.get(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      reason = "cannot open: " + system_reason(EISDIR);
      return false;
    }
    if (S_ISREG(status.st_mode) && status.st_size > 0) {
      if (static_cast<std::uintmax_t>(status.st_size) > kMaxFileBytes) {
        reason = kTooLarge;
        return false;
      }
      bytes.reserve(static_cast<std::size_t>(status.st_size));
    }
  }
  bytes.clear();
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      reason = "cannot read: " + system_reason(errno);
      return false;
    }
    if (got == 0) return true;
    if (bytes.size() + static_cast<std::size_t>(got) > kMaxFileBytes) {
      reason = kTooLarge;
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace velmora
