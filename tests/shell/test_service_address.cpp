#include "shell/service_address.hpp"

#include <gtest/gtest.h>

#include "app/http/access_token.hpp"

namespace hakgeup {
namespace {

TEST(ServiceAddress, OnlyPlainHttpOnTheServicesHostAndPortIsItsOwn) {
  for (const char* own : {"http://127.0.0.1:7297/", "http://127.0.0.1:7297/static/js/app.js",
                          "http://127.0.0.1:7297/?x=1#top", "HTTP://127.0.0.1:7297/"}) {
    EXPECT_TRUE(is_service_address(own)) << own;
  }
  for (const char* foreign :
       {"http://127.0.0.1:7298/", "http://127.0.0.1/", "https://127.0.0.1:7297/",
        "http://localhost:7297/", "http://127.0.0.2:7297/", "http://127.0.0.1.example:7297/",
        "http://example.com/?http://127.0.0.1:7297/", "file:///etc/passwd", "about:blank",
        "data:text/html,<p>x</p>", "javascript:alert(1)", "", "not a uri"}) {
    EXPECT_FALSE(is_service_address(foreign)) << foreign;
  }
  EXPECT_TRUE(is_service_address(AccessToken::generate().entry_address().c_str()));
}

}  // namespace
}  // namespace hakgeup
