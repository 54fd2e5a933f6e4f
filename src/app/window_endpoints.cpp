// placeholder handlers until this file is written
#include "app/window_endpoints.hpp"

namespace hakgeup {

Json api_win_minimize(Service&, Request&) { throw std::runtime_error("not built yet"); }
Json api_win_toggle_maximize(Service&, Request&) { throw std::runtime_error("not built yet"); }
Json api_win_close(Service&, Request&) { throw std::runtime_error("not built yet"); }
Json api_win_get_bounds(Service&, Request&) { throw std::runtime_error("not built yet"); }
Json api_win_set_bounds(Service&, Request&) { throw std::runtime_error("not built yet"); }

}  // namespace hakgeup
