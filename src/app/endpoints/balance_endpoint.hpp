// The balance proposal over HTTP: swaps of two students between classes that
// spread boys and girls, former classes and scores more evenly, made as one
// undoable change.
#pragma once

#include "app/endpoints/service.hpp"

namespace hakgeup {

// POST /api/balance, body {}. With swaps that help: one snapshot, the swaps,
// the rebuilt result and the state files, and the reply
// {"ok": true, "remaining": n, "result": {...}, "balance": {"swaps": k,
// "before": M, "after": M}}. With none: the same reply with "swaps" 0, and
// nothing stored. M is {"boys": [min, max], "girls": [min, max],
// "former_excess": n, "spread": "0.4", "groups_kept": true}.
Json api_balance(Service& service, Request& request);

}  // namespace hakgeup
