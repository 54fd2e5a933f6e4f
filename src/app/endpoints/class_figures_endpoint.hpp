// What the page shows of every class beside its statistics: boys, girls and
// others, the former-class mix and the score spread with its verdict.
#pragma once

#include "app/endpoints/service.hpp"

namespace hakgeup {

Json api_class_figures(Service& service, Request& request);

}  // namespace hakgeup
