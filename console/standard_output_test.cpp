#include "console/standard_output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <streambuf>

#include "console/memory_console_test_support.h"
#include "console/streams.h"

namespace velmora {
namespace {

// A stream buffer whose device is full, as /dev/full is.
class FullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override {
    errno = ENOSPC;
    return traits_type::eof();
  }
};

TEST(FlushOrReport, LostOutputIsSaid) {
  FullBuffer full;
  std::ostream lost(&full);
  std::ostringstream err;
  lost << "report";
  EXPECT_FALSE(flush_or_report(lost, err, "velmora-check"));
  EXPECT_EQ(err.str(), "velmora-check: write error: No space left on device\n");

  std::ostringstream written, err_unused;
  written << "report";
  EXPECT_TRUE(flush_or_report(written, err_unused, "velmora-check"));
  EXPECT_EQ(err_unused.str(), "");
}

// The chat's standard output fails at its first write; the report comes long after, when errno
// has been set by other calls since.
TEST(FlushOrReport, TheFirstFailedWritesReasonIsSaid) {
  FullBuffer full;
  std::ostream lost(&full);
  MemoryConsole console;
  std::istringstream in;
  StandardStreams streams(console, false, false, in, lost);
  streams.write_out("Ladataan kategoria TASOT...\n");
  errno = EAGAIN;
  streams.write_out("Ladataan kategoria MUUT...\n");
  streams.flush_out();
  errno = EINTR;
  std::ostringstream err;
  EXPECT_FALSE(flush_or_report(lost, err, "velmora"));
  EXPECT_EQ(err.str(), "velmora: write error: No space left on device\n");
}

}  // namespace
}  // namespace velmora
