/*
 * Answers which roster students fit a typed name, 반 and 번호. The body must be an object of plain
 * values, and fitting_students filters the state's roster; the records it returns are copied into
 * the reply array in that order.
 */
#include "app/endpoints/roster_matches.hpp"

#include "app/endpoints/endpoint_replies.hpp"
#include "app/state/group_entries.hpp"
#include "core/identity.hpp"

namespace hakgeup {

Json api_roster_matches(Service& service, Request& request) {
  const Json* typed = body_object(request);
  if (!typed) return refusal("body_not_an_object", BODY_NOT_AN_OBJECT);
  if (!is_plain_entry(*typed)) {
    return refusal("entry_not_plain",
                   "이름, 반, 번호는 글자나 숫자로 보내 주세요. 목록이나 객체는 쓸 수 없습니다.");
  }
  Json candidates = Json::array();
  for (const Record& student : fitting_students(service.state.student_list(), *typed)) {
    candidates.push_back(*student);
  }
  return Json{{"ok", true}, {"candidates", std::move(candidates)}};
}

}  // namespace hakgeup
