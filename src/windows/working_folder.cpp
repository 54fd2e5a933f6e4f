/*
 * Moves the process's current folder to a per-user folder under the local application data folder,
 * but only when the program was started in its own folder.
 */
#include "windows/working_folder.hpp"

#include <shlobj.h>
#include <windows.h>

#include <filesystem>
#include <system_error>

#include "app/desktop/program_folder.hpp"

namespace hakgeup {

void enter_working_folder() {
  std::error_code error;
  const std::optional<std::filesystem::path> program = program_folder();
  // A failed comparison or an unknown program folder keeps the current folder.
  if (!program || !std::filesystem::equivalent(std::filesystem::current_path(), *program, error)) {
    return;
  }
  PWSTR local = nullptr;
  if (FAILED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &local)))
    return;
  const std::filesystem::path folder = std::filesystem::path(local) / L"hakgeup";
  ::CoTaskMemFree(local);
  // Errors go into the error code, so a folder that cannot be made or entered leaves the current
  // folder unchanged.
  std::filesystem::create_directories(folder, error);
  std::filesystem::current_path(folder, error);
}

}  // namespace hakgeup
