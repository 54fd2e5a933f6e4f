#include "app/http/request_origin.hpp"

#include <string>

#include "app/http/header_text.hpp"
#include "app/http/service_port.hpp"

namespace hakgeup {

namespace {

// The service by the one name its window gives it, as Host states it and as
// Origin states it. Not "localhost": the service listens on 127.0.0.1 only,
// and that name may lead to another program listening on [::1].
const std::string OWN_HOST = SERVICE_HOST + (":" + std::to_string(SERVICE_PORT));
const std::string OWN_ORIGIN = "http://" + OWN_HOST;

}  // namespace

std::optional<std::string> foreign_request_refusal(const RequestOrigin& request) {
  const bool reaches_work = request.path.starts_with("/api/");
  if (reaches_work && !(request.host && equal_ignoring_case(*request.host, OWN_HOST))) {
    return "이 프로그램의 주소(" + OWN_HOST + ")로 온 요청만 받습니다.";
  }
  const bool may_change_state = request.method != "GET" && request.method != "HEAD";
  if (reaches_work || may_change_state) {
    const bool foreign_origin = request.origin && !equal_ignoring_case(*request.origin, OWN_ORIGIN);
    const bool foreign_site =
        request.sec_fetch_site && (equal_ignoring_case(*request.sec_fetch_site, "cross-site") ||
                                   equal_ignoring_case(*request.sec_fetch_site, "same-site"));
    if (foreign_origin || foreign_site) return "다른 웹 페이지에서 보낸 요청은 받지 않습니다.";
  }
  return std::nullopt;
}

}  // namespace hakgeup
