// placeholder handlers until this file is written
#include "app/group_lists.hpp"

namespace hakgeup {

// Each handler here throws std::runtime_error whatever the request. That is neither a UserError
// nor an HttpError, so reply_message would give the caller's fallback text instead of this one.
Json api_sep_data(Service&, Request&) { throw std::runtime_error("not built yet"); }
Json api_sep_data_add(Service&, Request&) { throw std::runtime_error("not built yet"); }
Json api_sep_data_remove(Service&, Request&) { throw std::runtime_error("not built yet"); }
Json api_join_data(Service&, Request&) { throw std::runtime_error("not built yet"); }
Json api_join_data_add(Service&, Request&) { throw std::runtime_error("not built yet"); }
Json api_join_data_remove(Service&, Request&) { throw std::runtime_error("not built yet"); }
Json api_clear_all(Service&, Request&) { throw std::runtime_error("not built yet"); }

}  // namespace hakgeup
