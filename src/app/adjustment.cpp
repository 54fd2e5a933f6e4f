// placeholder handlers until this file is written
#include "app/adjustment.hpp"

namespace hakgeup {

Json api_move_student(Service&, Request&) { throw std::runtime_error("not built yet"); }
Json api_reorder_classes(Service&, Request&) { throw std::runtime_error("not built yet"); }
Json api_undo(Service&, Request&) { throw std::runtime_error("not built yet"); }

}  // namespace hakgeup
