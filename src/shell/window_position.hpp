// Where the main window opens: centred on the primary screen.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/desktop/window.hpp"

namespace hakgeup {

struct ScreenSize {
  int64_t width = 0, height = 0;
};

struct WindowPosition {
  int64_t x = 0, y = 0;
};

// Centres a window of WINDOW_WIDTH by WINDOW_HEIGHT on the first screen, the
// primary one, halving the spare room with the fraction dropped and never going
// past the top or left edge. Without screens there is no position: the window
// platform places the window itself.
std::optional<WindowPosition> centred_position(const std::vector<ScreenSize>& screens);

}  // namespace hakgeup
