/*
 * Chooses where file dialogs open: the roster's folder, then documents, then home, else empty.
 */
#include "app/desktop/dialog_folder.hpp"

#include <filesystem>
#include <system_error>

#include "core/utf8_path.hpp"

namespace hakgeup {
namespace {

namespace fs = std::filesystem;

// An empty path is refused, and a filesystem error counts as not a folder instead of throwing.
bool is_folder(const fs::path& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

}  // namespace

std::string dialog_folder(const std::optional<std::string>& roster_path) {
  if (roster_path) {
    const fs::path folder = utf8_path(*roster_path).parent_path();
    if (is_folder(folder)) return utf8_text(folder);
  }
  const std::string documents = documents_folder();
  if (!documents.empty()) return documents;
  const std::string home = home_folder();
  return is_folder(utf8_path(home)) ? home : "";
}

}  // namespace hakgeup
