// Where the phrase data file is looked for when -f does not name it.
#pragma once

#include <string>

namespace velmora {

// "VELMORA.DAT" in the working directory, then beside the program, then ../share/velmora/ from the
// program's folder; the first that exists, else the working directory's name (whose error is shown).
std::string find_data_file(const std::string& default_name, const std::string& program_dir);

// The folder of the running program, or "" when it cannot be told.
std::string program_directory();

}  // namespace velmora
