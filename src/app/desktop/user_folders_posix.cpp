// The user's folders on a Linux desktop: $HOME and the desktop's documents
// folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "app/desktop/dialog_folder.hpp"

namespace hakgeup {
namespace {

namespace fs = std::filesystem;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool is_folder(const fs::path& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(path, error);
}

// XDG_DOCUMENTS_DIR="$HOME/문서" from the desktop's user-dirs.dirs: the value
// between the quotes, with a leading $HOME replaced; empty when not set.
std::string user_dirs_documents(const std::string& home) {
  std::string config = environment("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::ifstream file(fs::path(config) / "user-dirs.dirs");
  constexpr std::string_view KEY = "XDG_DOCUMENTS_DIR=\"";
  for (std::string line; std::getline(file, line);) {
    if (!line.starts_with(KEY) || !line.ends_with('"')) continue;
    std::string value = line.substr(KEY.size(), line.size() - KEY.size() - 1);
    if (value.starts_with("$HOME")) value.replace(0, 5, home);
    return value;
  }
  return "";
}

}  // namespace

std::string home_folder() {
  return environment("HOME");
}

std::string documents_folder() {
  const std::string home = environment("HOME");
  if (home.empty()) return "";
  const std::string named = user_dirs_documents(home);
  if (is_folder(named)) return named;
  const fs::path usual = fs::path(home) / "Documents";
  return is_folder(usual) ? usual.string() : "";
}

}  // namespace hakgeup
