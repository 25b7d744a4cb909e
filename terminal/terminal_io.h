// Small POSIX helpers for the terminal: whole writes bounded in time, a monotonic clock.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

inline constexpr std::int64_t kNoDeadline = INT64_MAX;

// Writes every byte, through partial writes, EINTR and EAGAIN, but a terminal that does not take the
// bytes is waited for only until deadline_ms of monotonic_ms() (for ever with kNoDeadline); what it
// has not taken by then is dropped. A deadline already passed writes what fits without waiting. False
// when not everything was written. Async-signal-safe, so the signal handlers use it too.
bool write_until(int fd, const char* bytes, std::size_t size, std::int64_t deadline_ms);

// Milliseconds of a clock that never jumps.
std::int64_t monotonic_ms();

}  // namespace velmora
