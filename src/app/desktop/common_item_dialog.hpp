// The Windows common item dialogs (IFileOpenDialog, IFileSaveDialog) and the
// question before a file is replaced, for the stand-alone dialogs and for the
// main window's own. Windows only.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/desktop/standalone_dialogs.hpp"

namespace hakgeup {

enum class DialogKind { open, save };

// Shows the dialog on the calling thread, owned by `owner` (disabled while it
// is open), and waits for the user: the chosen path, or nullopt when the user
// cancelled. A save chooses a name as typed: it neither adds an extension nor
// asks before an existing file is chosen. Throws when it cannot be shown.
std::optional<std::string> show_common_item_dialog(DialogKind kind, HWND owner,
                                                   const FileDialog& dialog,
                                                   const std::vector<FilterPair>& file_types);

// Asks `question` under `title` with the answers yes and no, no first: true
// for yes. Throws when the question cannot be shown.
bool ask_yes_or_no(HWND owner, const std::string& title, const std::string& question);

}  // namespace hakgeup
