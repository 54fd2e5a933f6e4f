// The primary screen, as Windows reports it.
#pragma once

#include <vector>

#include "app/desktop/window_position.hpp"

namespace hakgeup {

// The primary screen's size and work area in units of 96 per inch, as window
// positions and sizes are given to the browser. Throws when Windows reports no
// screen.
std::vector<ScreenSize> list_screens();

}  // namespace hakgeup
