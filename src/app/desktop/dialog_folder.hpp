// The folder in which the file dialogs open.
#pragma once

#include <optional>
#include <string>

namespace hakgeup {

// The folder of the roster workbook `roster_path` when that folder still
// exists, else the user's documents folder, else the home folder; empty when
// none of them is known, and the dialog opens where its platform chooses.
std::string dialog_folder(const std::optional<std::string>& roster_path);

// The user's home folder; empty when it is not known.
std::string home_folder();

// The user's documents folder as the desktop names it (XDG_DOCUMENTS_DIR in
// user-dirs.dirs, which a Korean desktop calls "문서"), else ~/Documents when
// that exists; empty when neither is known.
std::string documents_folder();

}  // namespace hakgeup
