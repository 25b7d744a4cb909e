// A folder of scratch files for one test process. ctest runs test processes side by side, so two
// tests that wrote the same file name in one shared folder would read each other's half-written files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace velmora::test {

inline std::filesystem::path scratch_dir() {
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("velmora_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string scratch_path(const std::string& name) {
  return (scratch_dir() / name).string();
}

}  // namespace velmora::test
