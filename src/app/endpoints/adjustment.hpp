// Manual adjustment: moving a student, reordering classes, undo and redo, and
// how many changes each can still take back or make again.
#pragma once

#include "app/endpoints/service.hpp"

namespace hakgeup {

Json api_move_student(Service& service, Request& request);
Json api_reorder_classes(Service& service, Request& request);
Json api_undo(Service& service, Request& request);

// GET /api/undo_count: {"remaining": n}, the number of changes undo can take
// back, as the undo reply counts them. Reads the state only.
Json api_undo_count(Service& service, Request& request);

// POST /api/redo: makes again the change the newest undo took back
// (nothing without one) and replies {"ok": true, "result": {...},
// "remaining": n, "undo_remaining": u}: the changes redo can still make again,
// and those undo can take back.
Json api_redo(Service& service, Request& request);

// GET /api/redo_count: {"remaining": n}, as the redo reply counts them.
Json api_redo_count(Service& service, Request& request);

}  // namespace hakgeup
