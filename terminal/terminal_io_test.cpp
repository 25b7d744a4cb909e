/*
 * Checks both outcomes of write_until on pipes: giving up when a full one has no room, and
 * finishing when an empty one has.
 */
#include "terminal/terminal_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace velmora {
namespace {

// A pipe whose reader takes nothing: the writer's end is full after the first fill.
struct FullPipe {
  int ends[2] = {-1, -1};
  FullPipe() {
    if (pipe(ends) != 0) std::abort();
    const int flags = fcntl(ends[1], F_GETFL);
    fcntl(ends[1], F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'x');
    // Ends at the first refused write; on a blocking descriptor it would hang here, as nobody
    // reads.
    while (write(ends[1], block.data(), block.size()) > 0) {
    }
    fcntl(ends[1], F_SETFL, flags);  // blocking again, as the terminal is
  }
  ~FullPipe() {
    close(ends[0]);
    close(ends[1]);
  }
};

TEST(WriteUntil, GivesUpAtTheDeadlineAndLeavesTheDescriptorBlocking) {
  // With 0 the deadline is the start itself, so the first refusal ends the call; 200 goes through
  // the poll.
  for (const std::int64_t wait_ms : {0, 200}) {
    FullPipe full;
    const std::int64_t start = monotonic_ms();
    EXPECT_FALSE(write_until(full.ends[1], "bytes", 5, start + wait_ms)) << wait_ms;
    const std::int64_t took = monotonic_ms() - start;
    EXPECT_GE(took, wait_ms);
    EXPECT_LT(took, wait_ms + 500);
    EXPECT_EQ(fcntl(full.ends[1], F_GETFL) & O_NONBLOCK, 0) << wait_ms;
  }
}

TEST(WriteUntil, WritesEverythingWhereThereIsRoom) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Deadline 0 is long past, yet the bytes go out: the deadline is looked at just after a refused
  // write.
  EXPECT_TRUE(write_until(ends[1], "hello", 5, 0));
  char got[8] = {};
  EXPECT_EQ(read(ends[0], got, sizeof got), 5);
  EXPECT_STREQ(got, "hello");
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace velmora
