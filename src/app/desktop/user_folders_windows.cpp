// The user's folders on Windows, as the shell knows them.
#include <shlobj.h>
#include <windows.h>

#include "app/desktop/dialog_folder.hpp"
#include "app/desktop/windows_text.hpp"

namespace hakgeup {
namespace {

std::string known_folder(REFKNOWNFOLDERID folder) {
  PWSTR path = nullptr;
  if (FAILED(::SHGetKnownFolderPath(folder, 0, nullptr, &path))) return "";
  std::string text = to_utf8(path);
  ::CoTaskMemFree(path);
  return text;
}

}  // namespace

std::string home_folder() {
  return known_folder(FOLDERID_Profile);
}

std::string documents_folder() {
  return known_folder(FOLDERID_Documents);
}

}  // namespace hakgeup
