// Manual adjustment: moving a student, reordering classes, undo, and how many
// changes undo can still take back.
#pragma once

#include "app/endpoints/service.hpp"

namespace hakgeup {

Json api_move_student(Service& service, Request& request);
Json api_reorder_classes(Service& service, Request& request);
Json api_undo(Service& service, Request& request);

// GET /api/undo_count: {"remaining": n}, the number of changes undo can take
// back, as the undo reply counts them. Reads the state only.
Json api_undo_count(Service& service, Request& request);

}  // namespace hakgeup
