// Verification of a finished assignment: duplicates, score spread, separation
// and join groups, as Korean report texts.
#pragma once

#include <vector>

#include "core/value.hpp"

namespace hakgeup {

// {"ok": true, "errors": [...], "warnings": [...], "successes": [...]}, or
// {"ok": false, "msg": "배정 결과가 없습니다."} when there are no class lists.
// A group entry with both 반 and 번호 is checked where its identity key is
// placed; one without is matched by name among the placed students, as the
// engine matches it, and reported among the warnings when no placed student or
// several carry that name.
// Every student of `roster` that no class holds is reported among the errors
// (unplaced_students.hpp); the duplicate rule then claims no success for all
// students. An empty roster is not checked.
// sep_data and join_data are group lists (arrays of objects) or null; anything
// else throws UserError, as do the score and norm errors.
Json verify_assignment(const Classes& class_data, const Json& sep_data, const Json& join_data,
                       const std::vector<Record>& roster = {});

}  // namespace hakgeup
