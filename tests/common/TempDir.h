#pragma once
// A scratch folder under the system's temp folder, emptied on entry and removed on exit.
#include <unistd.h>

#include <filesystem>
#include <string>

struct TempDir {
  std::filesystem::path path;
  // Named per process: test runs of several builds at once must not share a save.
  explicit TempDir(const char* name)
      : path(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};
