// The operating system's own file dialogs, shown without the main window: on
// the calling thread, above every other window, until the user answers. Each
// throws when it cannot be shown.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/window.hpp"

namespace hakgeup {

// The chosen path, or nullopt (or an empty text) when the user chose nothing.
std::optional<std::string> standalone_open_dialog(const FileDialog& dialog,
                                                  const std::vector<FilterPair>& file_types);
// The path as the user chose it: the caller adds a missing extension and asks
// before an existing file is replaced.
std::optional<std::string> standalone_save_dialog(const FileDialog& dialog,
                                                  const FilterPair& file_type);
// Asks `question` about replacing a file, under the dialog's title: true when
// the user agrees.
bool standalone_confirm_replace(const FileDialog& dialog, const std::string& question);

}  // namespace hakgeup
