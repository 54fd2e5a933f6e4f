// GET /api/score_status: the students of the loaded roster whose "성적" the
// assignment cannot read as a number, so the page can mark them right after a
// load instead of repeating the number-reading rule. Reads the state only.
//
// Reply: {"unreadable": [i, ...]}, the positions in the roster ("student_list"
// of /api/init or "data" of /api/load_excel) in roster order; empty when every
// score reads. A score reads when it is a number or true/false, or text that
// reads as a finite number; a student without "성적" counts 0. Empty text,
// words such as "팔십", "NaN" and "inf" do not read, and any one of them makes
// the assignment fail.
//
// The roster is the one loaded last; an assignment reads the workbook again, so
// a workbook corrected on disk since assigns without these marks.
#include "app/endpoints/score_status.hpp"

#include "core/numeric.hpp"

namespace hakgeup {
namespace {

bool score_reads(const Record& student) {
  try {
    score_value(*student);
    return true;
  } catch (const UserError&) {
    return false;
  }
}

}  // namespace

Json api_score_status(Service& service, Request&) {
  const std::vector<Record>& roster = service.state.student_list();
  Json unreadable = Json::array();
  for (size_t i = 0; i < roster.size(); ++i) {
    if (!score_reads(roster[i])) unreadable.push_back(i);
  }
  return Json{{"unreadable", std::move(unreadable)}};
}

}  // namespace hakgeup
