// Any bytes the loader accepts must be checked, sampled and drawn without a crash, a hang or a sanitizer
// report.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "check/check_command.h"
#include "check/findings.h"
#include "check/graph_dot.h"
#include "check/samples.h"
#include "console/streams.h"
#include "phrases/loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::SilentStreams streams;
  velmora::LoadError error;
  const std::optional<velmora::PhraseDatabase> db = velmora::load_phrase_bytes(
      std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.dat", streams, error);
  if (!db) return 0;
  (void)velmora::check_database(*db);
  velmora::SeededRandom random(size);
  std::ostringstream out;
  velmora::write_samples(out, "fuzz.dat", *db, 1, random, velmora::Charset());
  velmora::write_dot(out, *db, "fuzz.dat");
  return 0;
}
