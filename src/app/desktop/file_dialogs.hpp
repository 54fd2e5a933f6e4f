// Asking the user for a workbook to open or a place to save one: the window's
// own dialog first, the stand-alone zenity dialog when there is no window or
// the window's dialog fails. Never fails toward the caller.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/window.hpp"

namespace hakgeup {

using FilterPair = std::pair<std::string, std::string>;  // label, pattern

std::optional<std::string> _ask_open_file(Window* main_window,
                                          const std::string& title = "엑셀 파일 선택",
                                          const std::vector<FilterPair>& file_types = {
                                              {"Excel Files", "*.xlsx"}});
std::optional<std::string> _ask_save_file(Window* main_window,
                                          const std::string& title = "엑셀 파일 저장",
                                          const std::string& initial_file = "결과.xlsx",
                                          const std::string& defaultextension = ".xlsx");

}  // namespace hakgeup
