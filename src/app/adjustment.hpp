// Manual adjustment: moving a student, reordering classes, undo.
#pragma once

#include "app/service.hpp"

namespace hakgeup {

Json api_move_student(Service& service, Request& request);
Json api_reorder_classes(Service& service, Request& request);
Json api_undo(Service& service, Request& request);

}  // namespace hakgeup
