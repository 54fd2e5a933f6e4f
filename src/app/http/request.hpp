// What a handler sees of its request, and the refusals the frame answers with a
// status of its own.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/value.hpp"

namespace hakgeup {

// A refusal with an HTTP status (400, 413, 415, ...) and a short message.
class HttpError : public std::runtime_error {
 public:
  HttpError(int status, const std::string& message) : std::runtime_error(message), status(status) {}
  int status;
};

inline constexpr const char* NOT_JSON_MESSAGE =
    "요청 내용이 JSON 형식(application/json)이 아닙니다.";

// Form data, multipart or URL-encoded, in any spelling the HTTP library takes
// apart itself.
bool is_form_media_type(std::string_view content_type);

class Request {
 public:
  Request(std::string method, std::string content_type, std::string body)
      : method(std::move(method)), content_type_(std::move(content_type)), body_(std::move(body)) {}

  const std::string method;

  // The JSON body, parsed on first use. Throws HttpError 415 when the request
  // lacks a JSON content type, 400 when the body is not JSON.
  const Json& json();

 private:
  std::string content_type_;
  std::string body_;
  std::optional<Json> parsed_;
};

}  // namespace hakgeup
