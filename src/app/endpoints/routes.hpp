// The route table of the service: every JSON endpoint with its exact path, the
// methods it accepts and whether it runs under the state lock. The page "/"
// and the static folder under /static/ are served by the frame itself.
#pragma once

#include <string_view>
#include <vector>

#include "app/endpoints/service.hpp"

namespace hakgeup {

struct Route {
  std::string_view path;
  std::vector<std::string_view> methods;
  Handler handler;
  bool takes_state_lock;
};

const std::vector<Route>& route_table();

}  // namespace hakgeup
