// Standard streams for a test whose code writes to them: standard output kept in a string, no
// answers to read, no console output.
#pragma once

#include <sstream>

#include "console/console.h"
#include "console/streams.h"

namespace velmora::test {

struct StreamSink {
  explicit StreamSink(Console& console) : streams(console, false, false, in, out) {}
  StreamSink(const StreamSink&) = delete;  // streams refers to this one's in and out
  StreamSink& operator=(const StreamSink&) = delete;

  std::istringstream in;
  std::ostringstream out;  // what was written to standard output
  StandardStreams streams;
};

}  // namespace velmora::test
