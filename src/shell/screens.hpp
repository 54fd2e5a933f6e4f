// The screens of the default display, as the window platform reports them.
#pragma once

#include <vector>

#include "app/desktop/window_position.hpp"

namespace hakgeup {

// Every screen's size and work area in the units of window positions, the
// primary screen first. Throws when there is no display. Needs gtk_init.
std::vector<ScreenSize> list_screens();

}  // namespace hakgeup
