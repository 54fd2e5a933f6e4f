/*
 * Checks that AccessToken::generate makes distinct 64-digit lowercase hex texts. It also checks
 * that admits(req) lets a request in only when that exact text arrives as a Bearer credential in
 * Authorization or as the hakgeup_token cookie. The table test builds one httplib::Request per
 * case and compares admits with the expected flag.
 */
#include "app/http/access_token.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace hakgeup {
namespace {

// 64 hex digits at 4 bits each make the 256 bits. matches() failing on the other token's text
// shows it compares the whole text.
TEST(AccessToken, EachTokenIsNewAndMadeOf256RandomBits) {
  const AccessToken first = AccessToken::generate(), second = AccessToken::generate();
  EXPECT_TRUE(std::regex_match(first.text(), std::regex("[0-9a-f]{64}"))) << first.text();
  EXPECT_NE(first.text(), second.text());
  EXPECT_FALSE(first.matches(second.text()));
}

TEST(AccessToken, AdmitsTheTokenAsCookieOrBearerAndNothingElse) {
  const AccessToken token("0123456789abcdef");
  using Headers = std::vector<std::pair<const char*, std::string>>;
  // Scheme and header name match in any case, and spaces around the token are dropped. The token
  // itself must match exactly: one digit short, one extra, or upper case fails. Of repeated
  // cookies or Cookie headers, any one holding the token is enough, but a quoted value is not.
  const struct {
    Headers headers;
    bool admitted;
  } cases[] = {
      {{{"Authorization", "Bearer 0123456789abcdef"}}, true},
      {{{"authorization", "bearer   0123456789abcdef "}}, true},
      {{{"Cookie", "hakgeup_token=0123456789abcdef"}}, true},
      {{{"Cookie", "a=1;hakgeup_token=0123456789abcdef ; b=2"}}, true},
      // a cookie of the same name that another program on 127.0.0.1 set
      {{{"Cookie", "hakgeup_token=stale; hakgeup_token=0123456789abcdef"}}, true},
      {{{"Cookie", "a=1"}, {"Cookie", "hakgeup_token=0123456789abcdef"}}, true},
      {{}, false},
      {{{"Authorization", "Bearer 0123456789abcde"}}, false},
      {{{"Authorization", "Bearer 0123456789abcdef0"}}, false},
      {{{"Authorization", "Bearer 0123456789ABCDEF"}}, false},
      {{{"Authorization", "Basic 0123456789abcdef"}}, false},
      {{{"Authorization", "Bearer0123456789abcdef"}}, false},
      {{{"Authorization", "0123456789abcdef"}}, false},
      {{{"Cookie", "hakgeup_token=\"0123456789abcdef\""}}, false},
      {{{"Cookie", "other_token=0123456789abcdef"}}, false},
      {{{"Cookie", "xhakgeup_token=0123456789abcdef"}}, false},
      {{{"Cookie", "0123456789abcdef"}}, false},
      {{{"X-Token", "0123456789abcdef"}}, false},
  };
  for (const auto& c : cases) {
    httplib::Request req;
    std::string shown;
    for (const auto& [name, value] : c.headers) {
      // Headers is a multimap, so emplace keeps both of two same-named fields.
      req.headers.emplace(name, value);
      shown += std::string(name) + ": " + value + " | ";
    }
    EXPECT_EQ(token.admits(req), c.admitted) << shown;
  }
}

// Empty credentials must not match an empty token, or a request with blank headers would get in.
TEST(AccessToken, AnEmptyTokenAdmitsNobody) {
  httplib::Request req;
  req.headers.emplace("Authorization", "Bearer ");
  req.headers.emplace("Cookie", "hakgeup_token=");
  EXPECT_FALSE(AccessToken("").admits(req));
}

}  // namespace
}  // namespace hakgeup
