// Reading a data file whole into memory: a regular file, a FIFO, a pipe or a device alike.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

// Larger files are refused, so that a device such as /dev/zero named as a file cannot eat all memory.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

// What a read of a whole file is told on the way.
struct FileReadHooks {
  // Before a wait for a FIFO or a pipe into which nothing is written yet.
  std::function<void()> before_wait;
  // After each read from a stream (anything but a regular file of known size), with the bytes read
  // so far: false stops the reading there.
  std::function<bool(std::string_view bytes_so_far)> go_on;
};

struct FileBytes {
  std::string bytes;
  bool stream = false;   // read as it gave its bytes, not at a size known beforehand
  bool stopped = false;  // go_on stopped the reading before the end
};

// Reads the file at path to its end into file. On failure returns false with reason saying what
// failed and why ("cannot open: No such file or directory").
[[nodiscard]] bool read_file_bytes(const std::string& path, FileBytes& file, std::string& reason,
                                   const FileReadHooks& hooks = {});

}  // namespace velmora
