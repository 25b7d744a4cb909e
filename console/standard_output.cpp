#include "console/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace velmora {
namespace {

// Where a stream keeps the reason of its first failed write (0 while none has failed).
int reason_slot() {
  static const int slot = std::ios_base::xalloc();
  return slot;
}

// out's kept reason, else error, the errno of the failure just seen.
void report_write_error(std::ostream& err, std::string_view program, std::ostream& out, int error) {
  const long kept = out.iword(reason_slot());
  if (kept != 0) error = static_cast<int>(kept);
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
  report_write_error(std::cerr, program, std::cout, error);
  return false;
}

bool flush_or_report(std::ostream& out, std::ostream& err, std::string_view program) {
  out.flush();
  if (out) return true;
  report_write_error(err, program, out, errno);
  return false;
}

void keep_write_reason(std::ostream& out) {
  if (out) return;
  const int error = errno;
  long& kept = out.iword(reason_slot());
  if (kept == 0) kept = error != 0 ? error : EIO;
}

}  // namespace velmora
