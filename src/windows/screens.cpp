#include "windows/screens.hpp"

#include <windows.h>

#include <stdexcept>

namespace hakgeup {

std::vector<ScreenSize> list_screens() {
  const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
  if (width <= 0 || height <= 0) throw std::runtime_error("화면의 크기를 알 수 없습니다");
  const int dpi = static_cast<int>(::GetDpiForSystem());
  return {{.width = ::MulDiv(width, 96, dpi), .height = ::MulDiv(height, 96, dpi)}};
}

}  // namespace hakgeup
