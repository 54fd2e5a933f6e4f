// The page's own title bar acts on the frameless window through these. None of
// them takes the state lock; without a main window they do nothing (close still
// ends the process).
#pragma once

#include <cstdint>

#include "app/endpoints/service.hpp"

namespace hakgeup {

Json api_win_minimize(Service& service, Request& request);
Json api_win_toggle_maximize(Service& service, Request& request);
// POST /api/window/close: once the reply {"ok": true} has gone out, closes
// the window, after which the program ends the process; without a window,
// ends the process.
Reply api_win_close(Service& service, Request& request);
Json api_win_get_bounds(Service& service, Request& request);
Json api_win_set_bounds(Service& service, Request& request);

// GET /api/window/min_size: {"h": ..., "w": ...}, the smallest size the window
// takes, which the page keeps to when it resizes the window by an edge.
Json api_win_min_size(Service& service, Request& request);

// POST /api/window/page_shown {"painted_at": ms}: the page has painted its
// first frame, so the window drops its loading cover; the first report's time
// is kept. GET answers {"painted_at": ms} with that time, or null before the
// report: the start-up benchmark reads the page's own clock there.
Json api_win_page_shown(Service& service, Request& request);

// GET /api/window/frame: {"system_title_bar": true} when the window system
// draws the window's title bar (Windows), so that the page leaves out its own;
// false with a frameless window or none.
Json api_win_frame(Service& service, Request& request);

// Ends the process at once with exit status 0, without clean-up. It first waits
// a short, bounded time for the state lock, so that a state-file write under
// way is not cut off in the middle of a file.
[[noreturn]] void end_process(Service& service);

}  // namespace hakgeup
