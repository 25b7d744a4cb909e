// Standard streams that take nothing in and let nothing out: the loader's "Ladataan kategoria" lines
// are the chat's start-up talk, not part of a check.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/streams.h"

namespace velmora {

class SilentStreams : public Streams {
 public:
  void write_out(std::string_view) override {}
  void flush_out() override {}
  bool read_answer(std::string&, std::size_t) override { return false; }
};

}  // namespace velmora
