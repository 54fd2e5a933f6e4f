// The route table of the service: every JSON endpoint with its exact path, the
// methods it accepts and whether it runs under the state lock. The page "/"
// and the static folder under /static/ are served by the frame itself.
#pragma once

#include <string_view>
#include <vector>

#include "app/endpoints/service.hpp"

namespace hakgeup {

// How a route's replies are formed. FIXED: they keep the bytes the page has
// always had, the generic 500 page for a failure the handler does not answer
// included. CODED (the endpoints added since): refusals carry a code, and a
// UserError that escapes the handler is the refusal
// {"ok": false, "code": "user_error", "msg": its text}.
enum class Replies { FIXED, CODED };

struct Route {
  std::string_view path;
  std::vector<std::string_view> methods;
  Handler handler;
  bool takes_state_lock;
  Replies replies = Replies::FIXED;
};

const std::vector<Route>& route_table();

}  // namespace hakgeup
