// The HTTP frame over cpp-httplib: refusals before a handler runs, the route
// table, the page and the static folder, wire replies and generic error pages.
#include "app/endpoints/http_server.hpp"

#include <httplib.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <span>

#include "app/endpoints/endpoint_replies.hpp"
#include "app/endpoints/routes.hpp"
#include "app/http/access_token.hpp"
#include "app/http/failure_report.hpp"
#include "app/http/header_checks.hpp"
#include "app/http/http_listener.hpp"
#include "app/http/request_origin.hpp"
#include "app/http/static_files.hpp"
#include "app/state/atomic_file.hpp"

namespace hakgeup {

namespace {

constexpr size_t MAX_BODY_BYTES = 16 * 1024 * 1024;
constexpr std::string_view STATIC_PREFIX = "/static/";
constexpr std::string_view API_PREFIX = "/api/";
// The file in the working folder that holds the token of the running service,
// for the user's own programs (and tests) that talk to it.
constexpr const char* TOKEN_FILE = "hakgeup-token";
constexpr const char* WITHOUT_TOKEN_MESSAGE =
    "이 기능은 학급편성 프로그램의 창에서만 쓸 수 있습니다. 프로그램을 실행해 그 창에서 작업해 "
    "주세요.";
// The page runs only its own files: no script, style sheet or picture from
// elsewhere, and no script or style written into the page. Its icon is an
// empty data: address.
constexpr const char* PAGE_POLICY = "default-src 'self'; img-src 'self' data:";

std::string html_escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string_view status_title(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 413:
      return "Payload Too Large";
    case 415:
      return "Unsupported Media Type";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

std::string_view default_message(int status) {
  switch (status) {
    case 404:
      return "요청한 주소가 없습니다.";
    case 405:
      return "이 주소는 이 요청 방식을 받지 않습니다.";
    case 413:
      return "요청 내용이 너무 큽니다. 16MB 이하로 보내 주세요.";
    case 500:
      return "요청을 처리하던 중 오류가 났습니다.";
    case 503:
      return "지금은 요청이 너무 많아 처리할 수 없습니다. 잠시 뒤에 다시 해 주세요.";
    default:
      return "요청을 처리할 수 없습니다.";
  }
}

void set_error_page(httplib::Response& res, int status, std::string_view message) {
  const std::string title = std::to_string(status) + " " + std::string(status_title(status));
  res.status = status;
  res.set_content("<!doctype html>\n<html lang=\"ko\"><head><meta charset=\"utf-8\"><title>" +
                      title + "</title></head>\n<body><h1>" + title + "</h1><p>" +
                      html_escaped(message) + "</p></body></html>\n",
                  "text/html; charset=utf-8");
}

std::optional<std::string> header(const httplib::Request& req, const char* name) {
  if (!req.has_header(name)) return std::nullopt;
  return req.get_header_value(name);
}

const Route* find_route(std::string_view path) {
  const auto& routes = route_table();
  const auto route = std::ranges::find(routes, path, &Route::path);
  return route == routes.end() ? nullptr : &*route;
}

bool is_page_path(std::string_view path) {
  return path == "/" || path.starts_with(STATIC_PREFIX);
}

// The methods a path accepts; empty when no route lists it.
std::vector<std::string_view> accepted_methods(std::string_view path) {
  if (is_page_path(path)) return {"GET"};
  const Route* route = find_route(path);
  return route ? route->methods : std::vector<std::string_view>{};
}

// HEAD is served as GET, and the handler sees GET: the reply is the same, the
// library leaves its body out. Both arms are views: a conditional of a literal
// and a std::string would make a temporary string that the view outlives.
std::string_view served_method(const httplib::Request& req) {
  return req.method == "HEAD" ? std::string_view("GET") : std::string_view(req.method);
}

std::string joined(const std::vector<std::string_view>& methods) {
  std::string out;
  for (std::string_view method : methods) out += (out.empty() ? "" : ", ") + std::string(method);
  return out;
}

// Bodies that the HTTP library would take apart itself before any handler
// saw them: form data and compressed bodies. No endpoint takes them.
std::optional<std::string_view> unreadable_body_refusal(const httplib::Request& req) {
  if (is_form_media_type(req.get_header_value("Content-Type"))) return NOT_JSON_MESSAGE;
  const std::string encoding = req.get_header_value("Content-Encoding");
  if (!encoding.empty() && encoding != "identity") {
    return "압축한 요청 내용은 받지 않습니다. 압축하지 않고 보내 주세요.";
  }
  return std::nullopt;
}

// A refusal before the body is read; the connection is closed since its body
// stays unread.
httplib::Server::HandlerResponse refused(httplib::Response& res, int status,
                                         std::string_view message) {
  set_error_page(res, status, message);
  res.set_header("Connection", "close");
  return httplib::Server::HandlerResponse::Handled;
}

// Refusals decided from the request line and headers alone, before the body
// is read.
httplib::Server::HandlerResponse refuse_early(const AccessToken& token, const httplib::Request& req,
                                              httplib::Response& res) {
  const auto refuse = [&](int status, std::string_view message) {
    return refused(res, status, message);
  };
  if (const auto reason = malformed_header_refusal(req.headers)) return refuse(400, *reason);
  const auto host = header(req, "Host");
  const auto origin_header = header(req, "Origin");
  const auto sec_fetch_site = header(req, "Sec-Fetch-Site");
  const RequestOrigin origin{req.method, req.path, host, origin_header, sec_fetch_site};
  if (const auto reason = foreign_request_refusal(origin)) return refuse(403, *reason);
  if (req.path.starts_with(API_PREFIX) && !token.admits(req)) {
    return refuse(403, WITHOUT_TOKEN_MESSAGE);
  }
  const std::vector<std::string_view> methods = accepted_methods(req.path);
  if (methods.empty()) return refuse(404, default_message(404));
  if (std::ranges::find(methods, served_method(req)) == methods.end()) {
    res.set_header("Allow", joined(methods));
    return refuse(405, default_message(405));
  }
  // The library's own reading of the length, so that it never reads such a body.
  if (req.get_header_value<uint64_t>("Content-Length") > MAX_BODY_BYTES) {
    return refuse(413, default_message(413));
  }
  if (const auto reason = unreadable_body_refusal(req)) return refuse(415, *reason);
  return httplib::Server::HandlerResponse::Unhandled;
}

// The page, its files and the window's own endpoints (the routes that never
// wait for the state lock) answer however busy the service is.
bool answers_always(const httplib::Request& req) {
  if (is_page_path(req.path)) return true;
  const Route* route = find_route(req.path);
  return route && !route->takes_state_lock;
}

// Sends `body` as it is. The library would compress text and JSON for a client
// that accepts it, and its brotli at the highest quality takes about a second
// for a large reply; on the loopback compression gains nothing. A body of known
// length from a content provider is never compressed. `after_sent` runs once
// the reply has been written, or writing it has failed.
void set_uncompressed_content(httplib::Response& res, std::string body,
                              const std::string& content_type,
                              std::function<void()> after_sent = nullptr) {
  if (body.empty() && !after_sent) return res.set_content(std::move(body), content_type);
  auto shared = std::make_shared<const std::string>(std::move(body));
  res.set_content_provider(
      shared->size(), content_type,
      [shared](size_t offset, size_t length, httplib::DataSink& sink) {
        return sink.write(shared->data() + offset, length);
      },
      [after_sent = std::move(after_sent)](bool) {
        if (after_sent) after_sent();
      });
}

void serve_file(const std::filesystem::path& static_folder, std::string_view relative,
                httplib::Response& res) {
  const auto file = find_static_file(static_folder, relative);
  std::optional<std::string> bytes = file ? read_whole_file(*file) : std::nullopt;
  if (!bytes) return set_error_page(res, 404, default_message(404));
  res.set_header("Content-Security-Policy", PAGE_POLICY);
  res.set_header("X-Content-Type-Options", "nosniff");
  set_uncompressed_content(res, std::move(*bytes), content_type_for(*file));
}

// The handler's reply; on a route whose refusals carry a code, a UserError
// that escapes the handler is refused with its text.
Reply reply_of(Service& service, const Route& route, Request& request) {
  if (route.replies == Replies::FIXED) return route.handler(service, request);
  try {
    return route.handler(service, request);
  } catch (const UserError& failure) {
    report_failure(request.method + " " + std::string(route.path), failure);
    return refusal("user_error", failure.what());
  }
}

// A reply in wire form, with what to run once it has gone out.
struct WrittenReply {
  std::string text;
  std::function<void()> after_sent;
};

WrittenReply written(Reply reply) {
  std::function<void()> after_sent = reply.after_sent_action();
  return {std::move(reply).wire_text(), std::move(after_sent)};
}

WrittenReply run_handler(Service& service, const Route& route, Request& request) {
  if (!route.takes_state_lock) return written(reply_of(service, route, request));
  // Held until the reply text is made: replies hold parts of the working state.
  std::lock_guard lock(service.state_lock);
  Reply reply = reply_of(service, route, request);
  // While the state files lag behind the working state, every reply says why.
  if (const auto& error = service.state.save_error()) reply.add_member(SAVE_ERROR, *error);
  return written(std::move(reply));
}

void answer(Service& service, const httplib::Request& req, httplib::Response& res) {
  const Route* route = find_route(req.path);
  Request request(std::string(served_method(req)), req.get_header_value("Content-Type"), req.body);
  try {
    WrittenReply reply = run_handler(service, *route, request);
    set_uncompressed_content(res, std::move(reply.text), "application/json",
                             std::move(reply.after_sent));
  } catch (const HttpError& refusal) {
    set_error_page(res, refusal.status, refusal.what());
  } catch (const std::exception& failure) {
    report_failure(req.method + " " + req.path, failure);
    set_error_page(res, 500, default_message(500));
  } catch (...) {
    std::cerr << req.method << " " << req.path << ": unknown failure" << std::endl;
    set_error_page(res, 500, default_message(500));
  }
}

// The window's first request, "/?token=…": the right token becomes the
// browser's cookie. Either way the browser goes on to the bare page, so that
// no token stays in its address.
void admit_browser(const AccessToken& token, const httplib::Request& req, httplib::Response& res) {
  if (token.matches(req.get_param_value("token"))) res.set_header("Set-Cookie", token.cookie());
  res.set_redirect("/", 303);
}

// A request that passed the early refusals: the page and the static folder
// (only GET reaches them), else the JSON endpoints.
void route_request(Service& service, const std::filesystem::path& static_folder,
                   const AccessToken& token, const httplib::Request& req, httplib::Response& res) {
  if (req.path == "/" && req.has_param("token")) return admit_browser(token, req, res);
  if (req.path == "/") return serve_file(static_folder, "index.html", res);
  if (req.path.starts_with(STATIC_PREFIX)) {
    return serve_file(static_folder, std::string_view(req.path).substr(STATIC_PREFIX.size()), res);
  }
  answer(service, req, res);
}

// Writes the token alone to the token file, readable by its owner only. The
// window has the token already; without the file the user's other programs
// cannot reach the service, which is said on the error stream.
void publish_token(const AccessToken& token) {
  const std::string_view text = token.text();
  try {
    replace_file(TOKEN_FILE, std::span(&text, 1));
  } catch (const std::exception& failure) {
    std::cerr << TOKEN_FILE
              << " 파일을 쓸 수 없어 창 밖의 프로그램은 서비스를 쓸 수 없습니다: " << failure.what()
              << std::endl;
  }
}

// Why the service's address cannot be taken, and what the user can do.
std::string listen_failure_reason(std::error_code error) {
  const std::string port = "포트 " + std::to_string(SERVICE_PORT);
  if (error == std::errc::address_in_use) {
    return "다른 프로그램이 이미 " + port +
           "을 쓰고 있습니다. 학급편성 프로그램이 이미 열려 있으면 그 창을 쓰고, 아니면 " + port +
           "을 쓰는 프로그램을 닫은 뒤 다시 실행해 주세요.";
  }
  return port + "에서 연결을 받을 수 없습니다(" + error.message() +
         "). 컴퓨터를 다시 시작한 뒤 다시 실행해 주세요.";
}

}  // namespace

void handle_request(Service& service, const std::filesystem::path& static_folder,
                    const AccessToken& token, const httplib::Request& req, httplib::Response& res) {
  if (refuse_early(token, req, res) == httplib::Server::HandlerResponse::Handled) return;
  route_request(service, static_folder, token, req, res);
}

HttpServer::HttpServer(Service& service)
    : service_(service),
      static_folder_(std::filesystem::absolute(service.resource_folder / "static")),
      token_(AccessToken::generate()),
      listener_(std::make_unique<HttpListener>()) {
  HttpListener& server = *listener_;
  server.set_payload_max_length(MAX_BODY_BYTES);
  server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    const auto early = refuse_early(token_, req, res);
    if (early == httplib::Server::HandlerResponse::Handled || answers_always(req) ||
        listener_->take_work_slot()) {
      return early;
    }
    return refused(res, 503, default_message(503));
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) set_error_page(res, res.status, default_message(res.status));
  });
  const auto route = [this](const httplib::Request& req, httplib::Response& res) {
    route_request(service_, static_folder_, token_, req, res);
  };
  server.Get(".*", route);
  server.Post(".*", route);
  server.Put(".*", route);
  server.Patch(".*", route);
  server.Delete(".*", route);
  server.Options(".*", route);

  if (const std::error_code error = server.bind(SERVICE_HOST, SERVICE_PORT)) {
    throw ListenError(listen_failure_reason(error));
  }
  publish_token(token_);
}

HttpServer::~HttpServer() = default;

void HttpServer::serve() {
  listener_->serve();
}

}  // namespace hakgeup
