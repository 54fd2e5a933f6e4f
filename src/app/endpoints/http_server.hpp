// The HTTP service on its fixed address: static folder, route table, wire replies.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/endpoints/service.hpp"
#include "app/http/access_token.hpp"
#include "app/http/service_port.hpp"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace hakgeup {

// The service's address cannot be taken. what() is the whole Korean line for
// the user: the headline, then the reason naming the port and what to do.
class ListenError : public std::runtime_error {
 public:
  static constexpr const char* HEADLINE = "학급편성 프로그램을 시작할 수 없습니다.";

  explicit ListenError(const std::string& reason)
      : std::runtime_error(std::string(HEADLINE) + " " + reason), reason(reason) {}

  const std::string reason;
};

class HttpListener;

class HttpServer {
 public:
  // Takes the service's address at once, before anything is shown, so that
  // the window never shows a page of another program. Throws ListenError.
  // Then makes the token of this start, which every /api/ request must carry,
  // and writes it to "hakgeup-token" in the working folder, replacing the
  // token of an earlier start.
  explicit HttpServer(Service& service);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Serves until the process ends; returns only when accepting connections
  // fails for good, with the reason on the error stream.
  void serve();

  const AccessToken& token() const { return token_; }

 private:
  Service& service_;
  const std::filesystem::path static_folder_;
  const AccessToken token_;
  std::unique_ptr<HttpListener> listener_;
};

// Answers one parsed request as the server does (early refusals, page and
// static folder, route table, wire replies) without a socket; `static_folder`
// is the absolute static folder of the service, `token` the one its requests
// must carry.
void handle_request(Service& service, const std::filesystem::path& static_folder,
                    const AccessToken& token, const httplib::Request& req, httplib::Response& res);

}  // namespace hakgeup
