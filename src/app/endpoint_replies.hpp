// Replies of the endpoints that report an action, and the one refusal every
// such endpoint gives for a request body it cannot use.
#pragma once

#include <string>

#include "app/request.hpp"
#include "core/value.hpp"

namespace hakgeup {

inline constexpr const char* BODY_NOT_AN_OBJECT =
    "요청 내용이 올바르지 않습니다. 항목 이름과 값을 담은 JSON 객체로 보내 주세요.";

// For a change of the class lists asked for while there are none.
inline constexpr const char* NO_ASSIGNMENT = "배정 결과가 없습니다. 먼저 반 배정을 실행하세요.";

// {"ok": true}
inline Json ok_reply() {
  return Json{{"ok", true}};
}

// {"ok": false, "msg": msg}
inline Json refusal(const std::string& msg) {
  return Json{{"ok", false}, {"msg", msg}};
}

// The request body when it is a JSON object, else nullptr. A body that is not
// JSON at all is refused by the frame (HttpError).
inline const Json* body_object(Request& request) {
  const Json& body = request.json();
  return body.is_object() ? &body : nullptr;
}

}  // namespace hakgeup
