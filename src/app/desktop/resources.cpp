// Finding the resource folder from the program's own location.
#include "app/desktop/resources.hpp"

#include <system_error>

namespace hakgeup {

namespace {

bool has_static_folder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder / "static", error);
}

}  // namespace

std::filesystem::path resource_folder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && has_static_folder(program.parent_path())) return program.parent_path();
  const std::filesystem::path installed =
      std::filesystem::path(HAKGEUP_INSTALL_PREFIX) / "share/hakgeup";
  if (std::filesystem::is_directory(installed, error)) return installed;
  return std::filesystem::current_path();
}

}  // namespace hakgeup
