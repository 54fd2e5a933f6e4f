#include "app/http/request_origin.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "app/http/service_port.hpp"

namespace hakgeup {

namespace {

// The service by the names a browser may give it: as Host states them, and as
// Origin states them.
const std::string PORT_TEXT = std::to_string(SERVICE_PORT);
const std::array<std::string, 2> OWN_HOSTS = {SERVICE_HOST + (":" + PORT_TEXT),
                                              "localhost:" + PORT_TEXT};
const std::array<std::string, 2> OWN_ORIGINS = {"http://" + OWN_HOSTS[0], "http://" + OWN_HOSTS[1]};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool is_one_of(std::string_view value, const std::array<std::string, 2>& allowed) {
  return std::ranges::any_of(allowed,
                             [&](std::string_view own) { return equal_ignoring_case(value, own); });
}

}  // namespace

std::optional<std::string> foreign_request_refusal(const RequestOrigin& request) {
  const bool reaches_work = request.path.starts_with("/api/");
  if (reaches_work && !(request.host && is_one_of(*request.host, OWN_HOSTS))) {
    return "이 프로그램의 주소(" + OWN_HOSTS[0] + ")로 온 요청만 받습니다.";
  }
  const bool may_change_state = request.method != "GET" && request.method != "HEAD";
  if (reaches_work || may_change_state) {
    const bool foreign_origin = request.origin && !is_one_of(*request.origin, OWN_ORIGINS);
    const bool foreign_site =
        request.sec_fetch_site && (equal_ignoring_case(*request.sec_fetch_site, "cross-site") ||
                                   equal_ignoring_case(*request.sec_fetch_site, "same-site"));
    if (foreign_origin || foreign_site) return "다른 웹 페이지에서 보낸 요청은 받지 않습니다.";
  }
  return std::nullopt;
}

}  // namespace hakgeup
