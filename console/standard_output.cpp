#include "console/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace velmora {
namespace {

void report_write_error(std::ostream& err, std::string_view program, int error) {
  err << program << ": write error: " << std::strerror(error != 0 ? error : EIO) << '\n';
  err.flush();
}

}  // namespace

bool flush_standard_output(std::string_view program) {
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno;
  if (flushed && std::cout.good() && !std::ferror(stdout)) return true;
  report_write_error(std::cerr, program, error);
  return false;
}

bool flush_or_report(std::ostream& out, std::ostream& err, std::string_view program) {
  out.flush();
  if (out) return true;
  report_write_error(err, program, errno);
  return false;
}

}  // namespace velmora
