#include "app/http/request_origin.hpp"

#include <gtest/gtest.h>

namespace hakgeup {
namespace {

using std::nullopt;

TEST(ForeignRequestRefusal, LetsThePageThroughAndRefusesOtherSites) {
  const struct {
    RequestOrigin request;
    bool refused;
  } cases[] = {
      // the page's own fetches, with and without the fetch metadata WebKit may leave out
      {{"POST", "/api/assign", "127.0.0.1:7297", "http://127.0.0.1:7297", "same-origin"}, false},
      {{"GET", "/api/init", "127.0.0.1:7297", nullopt, "same-origin"}, false},
      {{"POST", "/api/undo", "127.0.0.1:7297", nullopt, nullopt}, false},  // a program, not a page
      {{"POST", "/api/undo", "127.0.0.1:7297", "HTTP://127.0.0.1:7297", "none"}, false},
      // another name for this address (DNS rebinding), another port, no Host at all
      {{"GET", "/api/init", "evil.example:7297", nullopt, nullopt}, true},
      {{"GET", "/api/init", "127.0.0.1:80", nullopt, nullopt}, true},
      {{"GET", "/api/init", "127.0.0.1", nullopt, nullopt}, true},
      {{"GET", "/api/init", nullopt, nullopt, nullopt}, true},
      {{"GET", "/api/init", "", nullopt, nullopt}, true},
      // "localhost" may lead to another program on [::1]: not this service's name
      {{"GET", "/api/init", "localhost:7297", nullopt, nullopt}, true},
      {{"POST", "/api/assign", "127.0.0.1:7297", "http://localhost:7297", nullopt}, true},
      // pages of other origins that may change the state
      {{"POST", "/api/clear_all", "127.0.0.1:7297", "http://evil.example", nullopt}, true},
      {{"POST", "/api/clear_all", "127.0.0.1:7297", "null", nullopt}, true},
      {{"POST", "/api/clear_all", "127.0.0.1:7297", "", nullopt}, true},
      {{"POST", "/api/clear_all", "127.0.0.1:7297", "http://127.0.0.1:8080", nullopt}, true},
      {{"DELETE", "/api/sep_data", "127.0.0.1:7297", nullopt, "cross-site"}, true},
      {{"POST", "/api/clear_all", "127.0.0.1:7297", "http://127.0.0.1:7297", "same-site"}, true},
      // pages of other origins that read the work (a picture or a script of theirs)
      {{"GET", "/api/init", "127.0.0.1:7297", "http://evil.example", "cross-site"}, true},
      {{"GET", "/api/init", "127.0.0.1:7297", nullopt, "same-site"}, true},
      {{"HEAD", "/api/sep_data", "127.0.0.1:7297", "http://127.0.0.1:8080", nullopt}, true},
      // reading the page itself is harmless under any name
      {{"GET", "/", "evil.example:7297", "http://evil.example", "cross-site"}, false},
      {{"GET", "/static/js/app.js", "evil.example:7297", nullopt, "cross-site"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(foreign_request_refusal(c.request).has_value(), c.refused)
        << c.request.method << " " << c.request.path << " Host " << c.request.host.value_or("-")
        << " Origin " << c.request.origin.value_or("-") << " Site "
        << c.request.sec_fetch_site.value_or("-");
  }
}

}  // namespace
}  // namespace hakgeup
