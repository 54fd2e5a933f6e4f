// A fresh temporary working directory for the life of the object, so that the
// state files a benchmark writes land nowhere else.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace hakgeup {

class TemporaryWorkdir {
 public:
  TemporaryWorkdir()
      : previous_(std::filesystem::current_path()),
        folder_(std::filesystem::temp_directory_path() /
                ("hakgeup-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
  }
  ~TemporaryWorkdir() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

}  // namespace hakgeup
