/*
 * Finds the running executable's folder by reading the /proc/self/exe link, giving nullopt on
 * error.
 */
#include "app/desktop/program_folder.hpp"

#include <system_error>

namespace hakgeup {

std::optional<std::filesystem::path> program_folder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return program.parent_path();
}

}  // namespace hakgeup
