// Refusing requests that other web sites make through the user's browser: the
// service answers only its own page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hakgeup {

struct RequestOrigin {
  std::string_view method;
  std::string_view path;
  std::optional<std::string_view> host;            // Host
  std::optional<std::string_view> origin;          // Origin
  std::optional<std::string_view> sec_fetch_site;  // Sec-Fetch-Site
};

// Why the request must be refused with 403, or nullopt when it may go on.
// Every /api/ request must name this service in Host (a page under another
// name that resolves to 127.0.0.1 may not read the working state), and every
// /api/ request, and any other that may change something (any method but GET
// and HEAD), must come from the service's own page when the browser says
// where it comes from.
std::optional<std::string> foreign_request_refusal(const RequestOrigin& request);

}  // namespace hakgeup
