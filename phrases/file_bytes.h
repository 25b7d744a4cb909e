// Reading a file into one block of memory, all at once or as a stream gives it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/file_descriptor.h"

namespace velmora {

// Larger files are refused, so that a device such as /dev/zero named as a file cannot eat all memory.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

// Bytes in one block that grows at its end; the block moves only while it grows.
class ByteBlock {
 public:
  ByteBlock() = default;
  ByteBlock(ByteBlock&& other) noexcept;
  ByteBlock& operator=(ByteBlock&& other) noexcept;
  ~ByteBlock();

  char* data() { return data_; }
  const char* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {data_, size_}; }
  // Room for at least n more bytes after size(); false when memory runs out.
  [[nodiscard]] bool reserve_more(std::size_t n);
  // The bytes now written after size() join the block.
  void grow(std::size_t n) { size_ += n; }
  std::size_t room() const { return capacity_ - size_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// An open file. A regular file is read into a block of its size; a pipe or a device (a stream) a part
// at a time as it gives them, so that its reader can stop early.
class FileReader {
 public:
  FileReader() = default;

  // Opens the file at path. On failure returns false with reason saying what failed and why
  // ("cannot open: No such file or directory").
  [[nodiscard]] bool open(const std::string& path, std::string& reason);
  // Takes fd, open on a stream (a pipe, a FIFO), to read from; the reader closes it.
  void adopt_stream(int fd) {
    fd_.reset(fd);
    stream_ = true;
  }
  bool is_stream() const { return stream_; }

  enum class Read { kMore, kEnd, kFailed };
  // Reads on into block: one read. kFailed sets reason.
  [[nodiscard]] Read read_more(ByteBlock& block, std::string& reason);
  // Reads on to the end of the file; false with reason on failure.
  [[nodiscard]] bool read_to_end(ByteBlock& block, std::string& reason);

 private:
  FileDescriptor fd_;
  bool stream_ = true;
  std::size_t expected_size_ = 0;  // a regular file's size when it was opened
};

}  // namespace velmora
