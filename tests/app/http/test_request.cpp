/*
 * Checks Request::json, which parses the body only for a JSON media type. status_of maps a parse
 * to 200 and an HttpError to its status, giving 415 for other types and 400 for bodies that are
 * not one JSON text. The second test shows the parsed value is kept, integers and floats stay
 * apart, and member order follows the text.
 */
#include "app/http/request.hpp"

#include <gtest/gtest.h>

namespace hakgeup {
namespace {

// 200 stands for no exception. Anything but HttpError escapes and fails the test.
int status_of(const std::string& content_type, const std::string& body) {
  Request request("POST", content_type, body);
  try {
    request.json();
    return 200;
  } catch (const HttpError& e) {
    return e.status;
  }
}

TEST(RequestJson, AcceptsOnlyJsonMediaTypesAndJsonText) {
  // Types compare in any case, with spaces and parameters after ';' ignored. An
  // application/...+json subtype needs a name before the plus, and a second value after the first
  // gives 400.
  const struct {
    const char* content_type;
    const char* body;
    int status;
  } cases[] = {
      {"application/json", "{\"a\": 1}", 200},
      {"application/json; charset=utf-8", "[]", 200},
      {"Application/JSON", "1", 200},
      {"application/vnd.api+json", "{}", 200},
      {" application/problem+json ;q=1", "{}", 200},
      {"", "{}", 415},
      {"text/plain", "{}", 415},
      {"application/jsonp", "{}", 415},
      {"application/+json", "{}", 415},
      {"text/json", "{}", 415},
      {"application/x-www-form-urlencoded", "a=1", 415},
      {"application/json", "", 400},
      {"application/json", "{\"a\": }", 400},
      {"application/json", "{} {}", 400},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(status_of(c.content_type, c.body), c.status) << c.content_type << " " << c.body;
  }
}

TEST(RequestJson, ParsesOnceAndKeepsNumberKindsAndMemberOrder) {
  Request request("POST", "application/json", "{\"z\": 95.0, \"a\": 95}");
  const Json& body = request.json();
  // The same address on a second call shows the body is parsed once and then returned by
  // reference.
  EXPECT_EQ(&body, &request.json());
  EXPECT_TRUE(body.at("z").is_number_float());
  EXPECT_TRUE(body.at("a").is_number_integer());
  // "z" stays first although "a" sorts before it, so members keep their order in the text.
  EXPECT_EQ(body.begin().key(), "z");
}

}  // namespace
}  // namespace hakgeup
