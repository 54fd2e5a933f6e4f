// Which scores of the loaded roster the assignment cannot read as numbers, for
// the page's marks in the roster table and its warning before an assignment.
#pragma once

#include "app/endpoints/service.hpp"

namespace hakgeup {

Json api_score_status(Service& service, Request& request);

}  // namespace hakgeup
