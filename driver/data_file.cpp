#include "driver/data_file.h"

#include <filesystem>
#include <system_error>

namespace velmora {

std::string find_data_file(const std::string& default_name, const std::string& program_dir) {
  if (program_dir.empty()) return default_name;
  const std::filesystem::path dir(program_dir);
  for (const std::filesystem::path& candidate : {std::filesystem::path(default_name), dir / default_name,
                                                 dir / ".." / "share" / "velmora" / default_name}) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(candidate, ignored)) return candidate.string();
  }
  return default_name;
}

std::string program_directory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

}  // namespace velmora
