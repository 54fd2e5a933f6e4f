/*
 * Reads the raw head again to put back empty-valued fields that the HTTP library drops. It then
 * refuses headers that hold control characters, or that give Host or Origin more than once, and
 * returns the Korean reason for a 400.
 */
#include "app/http/header_checks.hpp"

#include <algorithm>
#include <array>

#include "app/http/header_text.hpp"

namespace hakgeup {

namespace {

constexpr std::array SINGLE_FIELDS = {"Host", "Origin"};

bool is_control(unsigned char c) {
  // Tab is allowed; every other byte below 0x20 and DEL (0x7f) are refused. Bytes of UTF-8 text
  // are 0x80 or above, so they pass.
  return (c < 0x20 && c != '\t') || c == 0x7f;
}

}  // namespace

void add_empty_fields(std::string_view head, httplib::Headers& headers) {
  // The request line comes first and holds no field.
  size_t line_start = head.find('\n');
  // For "GET / HTTP/1.1\r\nX-A:\r\n\r\n", the line "X-A:\r" has name X-A and an empty value, so it
  // is added. The final empty line is skipped, as is any line without ':' or starting with it.
  while (line_start != std::string_view::npos) {
    const size_t line_end = head.find('\n', line_start + 1);
    const std::string_view line = head.substr(line_start + 1, line_end - line_start - 1);
    line_start = line_end;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) continue;
    std::string_view value = line.substr(colon + 1);
    if (value.ends_with('\r')) value.remove_suffix(1);
    if (without_blanks(value).empty()) headers.emplace(std::string(line.substr(0, colon)), "");
  }
}

std::optional<std::string> malformed_header_refusal(const httplib::Headers& headers) {
  for (const auto& [name, value] : headers) {
    if (std::ranges::any_of(name, is_control) || std::ranges::any_of(value, is_control)) {
      return "요청의 머리글에 쓸 수 없는 문자가 있습니다.";
    }
  }
  for (const char* name : SINGLE_FIELDS) {
    if (headers.count(name) > 1)
      return std::string("요청의 머리글 ") + name + "이 여러 번 있습니다.";
  }
  return std::nullopt;
}

}  // namespace hakgeup
