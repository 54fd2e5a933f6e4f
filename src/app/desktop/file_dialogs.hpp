// Asking the user for a workbook to open or a place to save one: the window's
// own dialog first, the stand-alone dialog when there is no window or the
// window's dialog fails. Never fails toward the caller.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/desktop/standalone_dialogs.hpp"
#include "app/desktop/window.hpp"

namespace hakgeup {

// `folder`: where the dialog opens (dialog_folder); empty: where it chooses.
std::optional<std::string> _ask_open_file(
    Window* main_window, const std::string& title = "엑셀 파일 선택",
    const std::vector<FilterPair>& file_types = {{"Excel Files", "*.xlsx"}},
    const std::string& folder = "");

// A name chosen without an extension gets `defaultextension`. Before an
// existing file is chosen the user is asked whether to replace it; a "no"
// shows the dialog again on that name.
std::optional<std::string> _ask_save_file(Window* main_window,
                                          const std::string& title = "엑셀 파일 저장",
                                          const std::string& initial_file = "결과.xlsx",
                                          const std::string& defaultextension = ".xlsx",
                                          const std::string& folder = "");

// The question before the file at `path` is replaced, in both kinds of dialog.
std::string replace_question(const std::string& path);

}  // namespace hakgeup
