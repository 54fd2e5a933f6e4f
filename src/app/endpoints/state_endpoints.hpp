// The endpoints that hand the working state to the page, run the assignment
// engine and verify the current assignment.
//
// The assignment's reply {"ok": true, "result": …} carries beside the result,
// only when there is something to tell:
//   "left_out"      the roster students placed in no class, each
//                   {"반", "번호", "이름", "성별", "reason"}: "gender" (성별 not
//                   exactly 남 or 여, and in no group) or "same_student"
//                   (another row with the same 반 and 번호 was placed)
//   "roster_notice" {"code", "msg"}: the roster workbook changed on disk
//                   ("roster_changed", with "before" and "after" student
//                   counts: the changed roster is assigned and becomes the
//                   roster, sent as "student_list"), or could not be read
//                   ("roster_unreadable") or is gone ("roster_missing"): the
//                   roster loaded is assigned.
// More classes than students to place is refused ("too_many_classes",
// "no_placeable_students").
#pragma once

#include "app/endpoints/service.hpp"

namespace hakgeup {

// In wire form: the roster and the result are copied from the texts kept
// with the records they were written from.
Reply api_init(Service& service, Request& request);
Json api_assign(Service& service, Request& request);
Json api_verify(Service& service, Request& request);

// GET /api/left_out: who an assignment now would place in no class, and why,
// read from the roster the assignment would use (assignment_roster.hpp):
// {"ok": true, "roster_size": n, "left_out": [STUDENT, ...]} with the
// "roster_notice" of that roster when there is one; STUDENT as in the
// assignment's reply. Refused as the assignment refuses a missing or
// unreadable roster. Changes nothing.
Json api_left_out(Service& service, Request& request);

// The last component of a path as the dialog gave it: both "/" and "\"
// separate, and a leading drive letter with its colon is not part of it.
std::string path_file_name(const std::string& path);

}  // namespace hakgeup
