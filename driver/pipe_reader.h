// Standard output into a pipe whose reader may show it on the same terminal (velmora | cat).
#pragma once

namespace velmora {

// When fd is a pipe, waits until its reader has taken what was written to it (for at most a
// second, so a reader that stopped or went away holds nothing up for long), then a moment more for
// the reader to pass it on. Returns at once for anything else.
void wait_for_pipe_reader(int fd);

}  // namespace velmora
