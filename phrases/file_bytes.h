// Reading a whole file into memory.
#pragma once

#include <cstddef>
#include <string>

namespace velmora {

// Larger files are refused, so that a device such as /dev/zero named as a file cannot eat all memory.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;

// Reads the file at path into bytes. On failure returns false with reason saying what failed and why
// ("cannot open: No such file or directory").
bool read_file_bytes(const std::string& path, std::string& bytes, std::string& reason);

}  // namespace velmora
