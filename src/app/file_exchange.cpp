// placeholder handlers until this file is written
#include "app/file_exchange.hpp"

namespace hakgeup {

Json api_load_excel(Service&, Request&) { throw std::runtime_error("not built yet"); }
Json api_download_template(Service&, Request&) { throw std::runtime_error("not built yet"); }
Json api_save_excel(Service&, Request&) { throw std::runtime_error("not built yet"); }

}  // namespace hakgeup
