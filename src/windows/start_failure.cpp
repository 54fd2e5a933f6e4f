/*
 * Shows a startup failure in an error message box with no owner window.
 */
#include "windows/start_failure.hpp"

#include <windows.h>

#include "app/desktop/window.hpp"
#include "app/desktop/windows_text.hpp"

namespace hakgeup {

// The headline and reason are joined by a blank line and converted to wide text.
void show_start_failure(const std::string& headline, const std::string& reason) {
  ::MessageBoxW(nullptr, to_wide(headline + "\n\n" + reason).c_str(), to_wide(WINDOW_TITLE).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace hakgeup
