// The page's own title bar acts on the frameless window through these.
#pragma once

#include "app/service.hpp"

namespace hakgeup {

Json api_win_minimize(Service& service, Request& request);
Json api_win_toggle_maximize(Service& service, Request& request);
Json api_win_close(Service& service, Request& request);
Json api_win_get_bounds(Service& service, Request& request);
Json api_win_set_bounds(Service& service, Request& request);

}  // namespace hakgeup
