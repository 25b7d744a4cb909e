/*
 * A file is read into one growing block, which FileReader fills one read at a time. open() settles
 * whether the size is known in advance; read_more() uses that to choose how much room to ask for,
 * and read_to_end() repeats it until the end or a failure. The size limit is enforced both on
 * opening and while reading, since a stream announces no size and a file may grow.
 */
#include "phrases/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace velmora {
namespace {

constexpr const char* kTooLarge = "larger than 256 MiB, too large for a phrase data file";
// A stream's first read; each later one may take as much again, so a long stream costs few reads.
constexpr std::size_t kFirstStreamRead = std::size_t{64} << 10;

std::string system_reason(int error_number) {
  return std::generic_category().message(error_number);
}

}  // namespace

ByteBlock::ByteBlock(ByteBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

// Swapping hands the old memory to other, whose destructor frees it, and makes self-assignment
// harmless.
ByteBlock& ByteBlock::operator=(ByteBlock&& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
  return *this;
}

ByteBlock::~ByteBlock() {
  std::free(data_);
}

bool ByteBlock::reserve_more(std::size_t n) {
  if (capacity_ - size_ >= n) return true;
  // Growing by at least half keeps repeated small requests from copying the block each time: with
  // capacity 100, size 90 and n 20, the new capacity is 150, not 110.
  const std::size_t capacity = std::max(size_ + n, capacity_ + capacity_ / 2);
  char* grown = static_cast<char*>(std::realloc(data_, capacity));
  // A failed realloc leaves the old memory valid, so data_ is replaced only after success and the
  // bytes read so far survive.
  if (grown == nullptr) return false;
  data_ = grown;
  capacity_ = capacity;
  return true;
}

bool FileReader::open(const std::string& path, std::string& reason) {
  fd_.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd_.get() < 0) {
    reason = "cannot open: " + system_reason(errno);
    return false;
  }
  // Opening a directory for reading succeeds, so it has to be refused here.
  struct stat status {};
  if (::fstat(fd_.get(), &status) == 0) {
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
      stream_ = false;
      expected_size_ = static_cast<std::size_t>(status.st_size);
    }
  }
  return true;
}

// For a 100-byte file the first call asks for 101 bytes and gets 100; the next finds the spare
// byte of room and reads 0, the end, without growing the block. A file that has grown past its
// expected size is read on like a stream.
FileReader::Read FileReader::read_more(ByteBlock& block, std::string& reason) {
  // A regular file gets one byte more than its size, so that the read that fills it also finds its end.
  const std::size_t wanted = !stream_ && block.size() <= expected_size_
                                 ? expected_size_ - block.size() + 1
                                 : std::max(kFirstStreamRead, block.size());
  // One byte beyond the limit is allowed, to tell a file of exactly the limit from a larger one.
  // The inner min keeps the subtraction from wrapping.
  const std::size_t allowed = kMaxFileBytes + 1 - std::min(block.size(), kMaxFileBytes + 1);
  if (allowed == 0) {
    reason = kTooLarge;
    return Read::kFailed;
  }
  if (!block.reserve_more(std::min(wanted, allowed))) {
    reason = "cannot read: " + system_reason(ENOMEM);
    return Read::kFailed;
  }
  for (;;) {
    // Capped again because reserve_more() may have made more room than was asked for.
    const std::size_t room = std::min(block.room(), kMaxFileBytes + 1 - block.size());
    const ssize_t got = ::read(fd_.get(), block.data() + block.size(), room);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      reason = "cannot read: " + system_reason(errno);
      return Read::kFailed;
    }
    if (got == 0) return Read::kEnd;
    block.grow(static_cast<std::size_t>(got));
    if (block.size() > kMaxFileBytes) {
      reason = kTooLarge;
      return Read::kFailed;
    }
    return Read::kMore;
  }
}

// On failure the block keeps what was read before it.
bool FileReader::read_to_end(ByteBlock& block, std::string& reason) {
  for (;;) {
    switch (read_more(block, reason)) {
      case Read::kMore:
        break;
      case Read::kEnd:
        return true;
      case Read::kFailed:
        return false;
    }
  }
}

}  // namespace velmora
