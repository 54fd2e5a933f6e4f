// Replies of the endpoints that report an action, the one refusal every such
// endpoint gives for a request body it cannot use, and the one place where a
// failure of an endpoint's main work becomes a refusal.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/http/failure_report.hpp"
#include "app/http/request.hpp"
#include "core/value.hpp"
#include "json/json_writer.hpp"

namespace hakgeup {

inline constexpr const char* BODY_NOT_AN_OBJECT =
    "요청 내용이 올바르지 않습니다. 항목 이름과 값을 담은 JSON 객체로 보내 주세요.";

// For a change of the class lists asked for while there are none.
inline constexpr const char* NO_ASSIGNMENT = "배정 결과가 없습니다. 먼저 반 배정을 실행하세요.";

// The member of every reply under the state lock while the state files lag
// behind the working state: why the last save failed, in Korean.
inline constexpr const char* SAVE_ERROR = "save_error";

// The members that a reply put together in wire form adds for the state
// (init, the roster load): "save_error" while the state files lag behind.
inline void add_save_error_member(
    std::vector<std::pair<std::string_view, std::string_view>>& members, std::string& text,
    const std::optional<std::string>& error) {
  if (!error) return;
  append_wire_text(text, *error);
  members.emplace_back(SAVE_ERROR, text);
}

// {"ok": true}
inline Json ok_reply() {
  return Json{{"ok", true}};
}

// {"ok": true, "result": result}
inline Json result_reply(Json result) {
  return Json{{"ok", true}, {"result", std::move(result)}};
}

// {"ok": false, "msg": msg}: the refusals whose bytes the page has always had.
inline Json refusal(const std::string& msg) {
  return Json{{"ok", false}, {"msg", msg}};
}

// {"ok": false, "code": code, "msg": msg}: every refusal added since carries a
// stable code in lower case with underscores ("roster_unreadable"), so that the
// page and other programs tell refusals apart without reading the Korean text.
inline Json refusal(const std::string& code, const std::string& msg) {
  return Json{{"ok", false}, {"code", code}, {"msg", msg}};
}

// The reply of `work`, the main work of an endpoint that answers its own
// failures: a failure is reported on the error stream under `where` and
// refused with its own text when that was written for the teacher, else with
// `fallback` (reply_message). The assignment and the three workbook
// exchanges answer this way; any other endpoint leaves a failure to the frame.
// The reply is of the type that `work` answers: Json, or a Reply in wire form.
template <class Work>
auto reply_or_refusal(const char* where, const std::string& fallback, Work work)
    -> decltype(work()) {
  try {
    return work();
  } catch (const std::exception& failure) {
    report_failure(where, failure);
    return refusal(reply_message(failure, fallback));
  }
}

// The request body when it is a JSON object, else nullptr. A body that is not
// JSON at all is refused by the frame (HttpError).
inline const Json* body_object(Request& request) {
  const Json& body = request.json();
  return body.is_object() ? &body : nullptr;
}

}  // namespace hakgeup
