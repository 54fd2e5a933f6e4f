// Reading the JSON body of a request.
#include "app/http/request.hpp"

#include <algorithm>
#include <cctype>

#include "json/json_reader.hpp"

namespace hakgeup {

namespace {

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trim_spaces(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// application/json, or any application/ type whose subtype ends in +json;
// parameters such as a charset may follow.
bool is_json_media_type(std::string_view content_type) {
  // Only the part before the first ';' counts, trimmed and lowercased, so "
  // Application/Problem+JSON; charset=utf-8" gives "application/problem+json".
  const std::string type = lower_ascii(trim_spaces(content_type.substr(0, content_type.find(';'))));
  const std::string_view prefix = "application/";
  if (!type.starts_with(prefix)) return false;
  const std::string_view subtype = std::string_view(type).substr(prefix.size());
  // The size test refuses a bare "+json" subtype, which names nothing before the suffix.
  return subtype == "json" || (subtype.size() > 5 && subtype.ends_with("+json"));
}

}  // namespace

bool is_form_media_type(std::string_view content_type) {
  // Parameters stay in here, since only the start of the trimmed, lowercased text is checked:
  // "multipart/form-data; boundary=x" matches.
  const std::string type = lower_ascii(trim_spaces(content_type));
  return type.starts_with("multipart/") || type.starts_with("application/x-www-form-urlencoded");
}

const Json& Request::json() {
  // parsed_ caches the result, so later calls neither check the type again nor reparse; a call
  // that throws leaves it empty, and the next call tries again.
  if (!parsed_) {
    if (!is_json_media_type(content_type_)) {
      throw HttpError(415, NOT_JSON_MESSAGE);
    }
    try {
      parsed_ = parse_json(body_);
    } catch (const JsonSyntaxError& e) {
      throw HttpError(400, std::string("요청 내용을 JSON으로 읽을 수 없습니다: ") + e.what());
    }
  }
  return *parsed_;
}

}  // namespace hakgeup
