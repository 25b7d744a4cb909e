/*
 * Tries a fixed order of places for the phrase file and words the message for when none has it,
 * both leaving out the places that depend on the program's folder when that is empty.
 */
#include "driver/data_file.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace velmora {

std::optional<std::string> find_data_file(const std::string& default_name, const std::string& program_dir) {
  std::vector<std::filesystem::path> candidates{default_name};
  if (!program_dir.empty()) {
    const std::filesystem::path dir(program_dir);
    candidates.push_back(dir / default_name);
    candidates.push_back(dir / ".." / "share" / "velmora" / default_name);
  }
  for (const std::filesystem::path& candidate : candidates) {
    std::error_code ignored;
    // With an error_code, a missing or unreachable path yields false rather than an exception, and
    // the search goes on; a folder of that name is passed over.
    if (std::filesystem::is_regular_file(candidate, ignored)) return candidate.string();
  }
  return std::nullopt;
}

std::string not_found_text(const std::string& default_name, const std::string& program_dir) {
  const char* where = program_dir.empty()
                          ? "the working directory"
                          : "the working directory, beside the program or in ../share/velmora";
  return default_name + ": not found in " + where + " (use -fFILE)";
}

std::string program_directory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

}  // namespace velmora
