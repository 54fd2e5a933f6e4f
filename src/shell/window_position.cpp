/*
 * Places the main window centred on the first screen.
 */
#include "shell/window_position.hpp"

#include <algorithm>

namespace hakgeup {

std::optional<WindowPosition> centred_position(const std::vector<ScreenSize>& screens) {
  if (screens.empty()) return std::nullopt;
  const ScreenSize& primary = screens.front();
  // A screen 1921 wide and a window 1280 wide give x = 641 / 2 = 320; a narrower screen gives 0.
  return WindowPosition{.x = std::max<int64_t>((primary.width - WINDOW_WIDTH) / 2, 0),
                        .y = std::max<int64_t>((primary.height - WINDOW_HEIGHT) / 2, 0)};
}

}  // namespace hakgeup
