// Importing a roster file of any shape teachers have: a preview of what the
// import understood, then the roster read by the choices the teacher confirmed.
#pragma once

#include "app/endpoints/service.hpp"

namespace hakgeup {

// The file names the import's open dialogs show (without letter case).
inline constexpr const char* IMPORT_FILE_PATTERNS = "*.xlsx;*.xlsm;*.xls;*.csv;*.txt;*.ods";

// The body's "choices", or nullptr when the body has none. Throws UserError
// when the body is no object.
const Json* body_choices(Request& request);

// Body {} shows the open dialog and previews the chosen file; body
// {"choices": …} previews the file previewed last by those choices.
// {"ok": true, "preview": {…}}; a cancelled dialog replies as the roster load.
Json api_import_preview(Service& service, Request& request);

// Body {"choices": …}: the file previewed last, read by the choices, becomes
// the roster. The reply and the change of the working state are those of a
// roster load; the choices are kept with the roster for the assignment's re-read.
Reply api_import_apply(Service& service, Request& request);

}  // namespace hakgeup
