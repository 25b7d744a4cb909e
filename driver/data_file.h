// Where the phrase data file is looked for when -f does not name it.
#pragma once

#include <optional>
#include <string>

namespace velmora {

// "VELMORA.DAT" in the working directory, then beside the program, then ../share/velmora/ from the
// program's folder: the first that exists, or nullopt. Without program_dir only the working
// directory is looked in.
std::optional<std::string> find_data_file(const std::string& default_name, const std::string& program_dir);

// Why find_data_file found nothing, naming where it looked: "VELMORA.DAT: not found in the working
// directory, beside the program or in ../share/velmora (use -fFILE)".
std::string not_found_text(const std::string& default_name, const std::string& program_dir);

// The folder of the running program, or "" when it cannot be told.
std::string program_directory();

}  // namespace velmora
