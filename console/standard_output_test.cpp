#include "console/standard_output.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>
#include <streambuf>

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

}  // namespace
}  // namespace velmora
