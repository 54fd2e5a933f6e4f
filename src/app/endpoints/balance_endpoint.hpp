// The balance proposal over HTTP: swaps of two students between classes that
// spread boys and girls, former classes and scores more evenly, made as one
// undoable change.
#pragma once

#include "app/endpoints/service.hpp"

namespace hakgeup {

// POST /api/balance, body {} or {"keep_hand_moved": false}. The students the
// teacher moved by hand since the assignment keep their class unless
// "keep_hand_moved" is false. With swaps that help: one snapshot, the swaps,
// the rebuilt result and the state files, and the reply
// {"ok": true, "remaining": n, "result": {...}, "balance": {"swaps": k,
// "before": M, "after": M, "held": h, "moved": [S, ...]}}. With none: the same
// reply with "swaps" 0 and no "moved", and nothing stored. M is
// {"boys": [min, max], "girls": [min, max], "former_excess": n, "spread":
// "0.4", "groups_kept": true}; h the number of students kept in place as
// moved by hand; S {"이름": ..., "기존반": "1", "기존번호": "5", "from": k,
// "to": k}, a student whose class changed as its result row names it, with
// the class numbers from 1.
Json api_balance(Service& service, Request& request);

}  // namespace hakgeup
