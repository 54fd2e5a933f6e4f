// How the engine sees the separation and join lists against the loaded roster,
// for the page's group panel and its warnings before an assignment.
#pragma once

#include "app/endpoints/service.hpp"

namespace hakgeup {

Json api_group_status(Service& service, Request& request);

}  // namespace hakgeup
