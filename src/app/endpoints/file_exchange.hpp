// Loading a roster, saving the roster template, saving the result workbook.
#pragma once

#include "app/endpoints/service.hpp"

namespace hakgeup {

// In wire form: the roster's text is kept for the next reply that carries it.
Reply api_load_excel(Service& service, Request& request);
Json api_download_template(Service& service, Request& request);
Json api_save_excel(Service& service, Request& request);

}  // namespace hakgeup
