// Which students of the roster fit what the teacher typed for a group member.
#pragma once

#include "app/endpoints/service.hpp"

namespace hakgeup {

// POST /api/roster_matches, body {"이름": ..., "반": ..., "번호": ...} (반 and
// 번호 may be empty or absent): {"ok": true, "candidates": [records]}, the
// roster records with that name whose 반 and 번호 equal the typed ones where
// given, in roster order. The add endpoints match by name alone unless both
// 반 and 번호 are given; with this the page narrows their namesakes to the
// 반 or the 번호 the teacher typed. Reads the state only.
Json api_roster_matches(Service& service, Request& request);

}  // namespace hakgeup
