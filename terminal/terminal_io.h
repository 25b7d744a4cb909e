// Small POSIX helpers for the terminal: whole writes, writes bounded in time, a monotonic clock.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// Writes every byte, through partial writes, EINTR and EAGAIN; false when the terminal fails.
// Async-signal-safe, so the signal handlers use it too.
[[nodiscard]] bool write_all(int fd, const char* bytes, std::size_t size);

inline constexpr std::int64_t kNoDeadline = INT64_MAX;

// As write_all, but a terminal that does not take the bytes is waited for only until deadline_ms of
// monotonic_ms(); what it has not taken by then is dropped. A deadline already passed writes what
// fits without waiting. False when not everything was written. Async-signal-safe.
bool write_until(int fd, const char* bytes, std::size_t size, std::int64_t deadline_ms);

// Milliseconds of a clock that never jumps.
std::int64_t monotonic_ms();

}  // namespace velmora
