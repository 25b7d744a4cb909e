// The end of a program's standard output.
#pragma once

#include <ostream>
#include <string_view>

namespace velmora {

// Flushes standard output (std::cout and the C stream under it). When that or an earlier write to
// it failed, writes "PROGRAM: write error: REASON" on standard error and returns false.
bool flush_standard_output(std::string_view program);

// The same for any stream: flushes out; if that or an earlier write to it failed, writes "PROGRAM:
// write error: REASON" on err (REASON from errno, which the failed write set) and returns false.
bool flush_or_report(std::ostream& out, std::ostream& err, std::string_view program);

// Called straight after a write to out or its flush: once out has failed, keeps errno as the reason
// of its first failed write, which the two above then report rather than what errno holds by then.
void keep_write_reason(std::ostream& out);

}  // namespace velmora
