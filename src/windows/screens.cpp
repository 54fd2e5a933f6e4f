/*
 * Reads the primary screen's size and work area from Windows and converts both from pixels to
 * units of 96 per inch using the system DPI, returned as a one-screen list.
 */
#include "windows/screens.hpp"

#include <windows.h>

#include <stdexcept>

namespace hakgeup {

std::vector<ScreenSize> list_screens() {
  const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
  if (width <= 0 || height <= 0) throw std::runtime_error("화면의 크기를 알 수 없습니다");
  const int dpi = static_cast<int>(::GetDpiForSystem());
  // MulDiv rounds pixels × 96 / dpi, so at 144 dpi a 1920-pixel width becomes 1280 units.
  const auto units = [dpi](int pixels) -> int64_t { return ::MulDiv(pixels, 96, dpi); };
  ScreenSize screen;
  screen.width = units(width);
  screen.height = units(height);
  // What the task bar leaves to windows on the primary screen.
  RECT work{};
  // When the work area cannot be read, work_area is left as the ScreenSize was made.
  if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
    screen.work_area = ScreenArea{.x = units(work.left),
                                  .y = units(work.top),
                                  .width = units(work.right - work.left),
                                  .height = units(work.bottom - work.top)};
  }
  return {screen};
}

}  // namespace hakgeup
