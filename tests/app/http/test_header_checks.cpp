/*
 * Checks two header helpers. add_empty_fields scans the raw request head and adds each field whose
 * value is empty or only spaces and tabs. malformed_header_refusal refuses control characters in
 * names or values and a second Host or Origin. headers_of turns a pair list into httplib::Headers,
 * so expected and actual compare with ==.
 */
#include "app/http/header_checks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace hakgeup {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The multimap range constructor keeps duplicate names, which the repeated-field cases need.
httplib::Headers headers_of(const Fields& fields) {
  return {fields.begin(), fields.end()};
}

// Lines ending in a bare LF count as well as CRLF. The request line is skipped even with a colon
// in its path. Lines without a colon or a name, and fields with a value, add nothing.
TEST(AddEmptyFields, PutsBackTheFieldsWhoseValueIsEmpty) {
  const struct {
    std::string head;
    Fields added;
  } cases[] = {
      {"POST /api/undo HTTP/1.1\r\nHost: 127.0.0.1:7297\r\nOrigin:\r\n\r\n", {{"Origin", ""}}},
      {"POST /api/undo HTTP/1.1\r\nOrigin: \t \r\nHost:\r\n\r\n", {{"Origin", ""}, {"Host", ""}}},
      {"GET / HTTP/1.1\nOrigin:\n\n", {{"Origin", ""}}},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:7297\r\nX-A: b\r\n\r\n", {}},
      // not fields: the request line, a line without a colon or without a name
      {"GET /a:b HTTP/1.1\r\nnothing\r\n: value\r\n\r\n", {}},
  };
  for (const auto& c : cases) {
    httplib::Headers headers;
    add_empty_fields(c.head, headers);
    EXPECT_EQ(headers, headers_of(c.added)) << c.head;
  }
}

// A tab inside a value passes, but CR, LF, NUL, 0x01 and DEL refuse the request. A second Host is
// caught in any case and even when empty, while repeats of other names such as Accept pass.
TEST(MalformedHeaderRefusal, RefusesControlCharactersAndASecondHostOrOrigin) {
  using namespace std::string_literals;
  const struct {
    Fields fields;
    bool refused;
  } cases[] = {
      {{{"Host", "127.0.0.1:7297"}, {"Origin", "http://127.0.0.1:7297"}}, false},
      {{{"User-Agent", "a\tb"}, {"Accept", "*/*"}}, false},
      {{{"Host", "127.0.0.1:7297\0.evil.example"s}}, true},
      {{{"Host", "127.0.0.1:7297"}, {"X-Note", "a\rb"}}, true},
      {{{"X-Note", "a\nb"}}, true},
      {{{"X-Note", "a\x01"}}, true},
      {{{"X-Note", "a\x7f"}}, true},
      {{{"X-\x01", "a"}}, true},
      {{{"Host", "127.0.0.1:7297"}, {"host", "127.0.0.1:7297"}}, true},
      {{{"Host", "127.0.0.1:7297"}, {"Host", ""}}, true},
      {{{"Origin", "http://127.0.0.1:7297"}, {"Origin", "http://evil.example"}}, true},
      {{{"Accept", "a"}, {"Accept", "b"}}, false},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& [name, value] : c.fields) shown += name + ": " + value + " | ";
    EXPECT_EQ(malformed_header_refusal(headers_of(c.fields)).has_value(), c.refused) << shown;
  }
}

}  // namespace
}  // namespace hakgeup
