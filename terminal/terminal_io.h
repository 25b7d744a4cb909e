// Small POSIX helpers for the terminal: whole writes and a monotonic clock.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// Writes every byte, through partial writes, EINTR and EAGAIN; false when the terminal fails.
// Async-signal-safe, so the signal handlers use it too.
bool write_all(int fd, const char* bytes, std::size_t size);

// Milliseconds of a clock that never jumps.
std::int64_t monotonic_ms();

}  // namespace velmora
