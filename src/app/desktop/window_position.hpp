// Where the main window opens, and how small it may become.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/desktop/window.hpp"

namespace hakgeup {

// A rectangle of the desktop, in the units of window positions.
struct ScreenArea {
  int64_t x = 0, y = 0, width = 0, height = 0;
};

struct ScreenSize {
  int64_t width = 0, height = 0;
  // The part of the screen that task bars and panels leave to windows; none
  // (or an empty one): the whole screen.
  std::optional<ScreenArea> work_area;
};

struct WindowPosition {
  int64_t x = 0, y = 0;
};

struct WindowPlacement {
  std::optional<WindowPosition> position;  // none: the window platform places the window
  WindowSize size;                         // the size it opens with, and its smallest
};

// WINDOW_WIDTH by WINDOW_HEIGHT where the work area of the first screen, the
// primary one, holds it; on a smaller work area the window takes the work
// area's width or height instead, so that all of it, the page's status bar
// included, is on the screen. The window is centred on the screen, halving the
// spare room with the fraction dropped and never going past the top or left
// edge, and then moved into the work area where a panel would cover it.
// Without screens there is no position and the size is the usual one.
WindowPlacement window_placement(const std::vector<ScreenSize>& screens);

}  // namespace hakgeup
