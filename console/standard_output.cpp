#include "console/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace velmora {

bool flush_standard_output(std::string_view program) {
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && std::cout.good() && !std::ferror(stdout)) return true;
  std::cerr << program << ": write error: " << std::strerror(error != 0 ? error : EIO) << '\n';
  return false;
}

}  // namespace velmora
