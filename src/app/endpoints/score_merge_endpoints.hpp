// Merging the scores of a second file, as the school's score system gives it,
// into the roster: a preview of how its rows match the roster's students, then
// the merge the teacher confirmed.
#pragma once

#include "app/endpoints/service.hpp"

namespace hakgeup {

// Body {} shows the open dialog and previews the chosen score file against the
// roster; body {"choices": …} previews the score file previewed last by those
// choices. {"ok": true, "scores": {…}} (score_preview); a cancelled dialog
// replies as the roster load; without a roster the refusal "no_roster".
Json api_import_scores_preview(Service& service, Request& request);

// Body {"choices": …}: the score file previewed last, read by the choices, is
// matched to the roster again and the matched students get its scores. A
// changed roster ends the assignment. The reply is the roster load's; the
// merged scores are kept with the roster, so that the assignment's re-read of
// the roster file keeps them, across a restart too.
Reply api_import_scores_apply(Service& service, Request& request);

}  // namespace hakgeup
