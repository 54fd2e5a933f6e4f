// Loading a roster, saving the roster template, saving the result workbook.
#pragma once

#include <string>

#include "app/endpoints/service.hpp"

namespace hakgeup {

// In wire form: the roster's text is kept for the next reply that carries it.
Reply api_load_excel(Service& service, Request& request);
// Where the file dialogs open: the roster's folder, unless the roster is the
// trial roster in the program's own folder, where no teacher keeps files.
std::string start_folder(const Service& service);

// The reply of a roster just loaded from `path`: "ok", "data" (the roster),
// "filename" (the file's name without its folder).
Reply roster_loaded_reply(Service& service, const std::string& path);

Json api_download_template(Service& service, Request& request);
Json api_save_excel(Service& service, Request& request);

}  // namespace hakgeup
