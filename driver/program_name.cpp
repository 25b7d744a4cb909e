#include "driver/program_name.h"

namespace velmora {

std::string version_line() {
  return "velmora " VELMORA_VERSION;
}

std::string error_line(std::string_view what) {
  return std::string(kProgramName) + ": " + std::string(what);
}

}  // namespace velmora
