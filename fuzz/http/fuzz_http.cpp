// Fuzzing the request path of the service without sockets: a few requests of
// arbitrary method, path, headers and body go through the early refusals, the
// route table, the body reading and the handlers, on a fresh service in a
// temporary working directory, with and without the service's token. Nothing
// under /api/ answers a request without the token but with an early refusal
// (403, or 400 for a malformed header, refused before the token is read), and
// every /api/ reply with status 200 must be the wire form: ASCII, one final
// line feed, a JSON value the reader takes back.
#include <fuzzer/FuzzedDataProvider.h>
#include <httplib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/endpoints/http_server.hpp"
#include "app/endpoints/routes.hpp"
#include "app/state/persistence.hpp"
#include "core/assignment.hpp"
#include "json/json_reader.hpp"

using namespace hakgeup;

namespace {

constexpr int MAX_REQUESTS = 4;
constexpr std::array METHODS = {"GET", "POST", "DELETE", "PUT", "PATCH", "OPTIONS", "HEAD"};
constexpr std::array HOSTS = {"127.0.0.1:7297", "localhost:7297"};
constexpr std::array ORIGINS = {"http://127.0.0.1:7297", "http://localhost:7297", "null"};
constexpr std::array CONTENT_TYPES = {"application/json", "application/json; charset=utf-8",
                                      "application/problem+json", "text/plain"};
constexpr std::array STATE_FILES = {CONFIG_SEP, CONFIG_JOIN, CONFIG_STUDENT, CONFIG_ASSIGN};
const AccessToken TOKEN = AccessToken::generate();

// Routes that open a file dialog (a program outside) or end the process.
bool leaves_the_process(std::string_view path) {
  return path == "/api/load_excel" || path == "/api/download_template" ||
         path == "/api/save_excel" || path == "/api/window/close";
}

std::vector<Record> small_roster() {
  const char* names[] = {"김철수", "이영희", "박민수", "김철수", " 최지우 ", "정하늘", "강다온"};
  std::vector<Record> roster;
  int number = 1;
  for (const char* name : names) {
    roster.push_back(std::make_shared<const Json>(Json{{"반", 1 + number % 2},
                                                       {"번호", number},
                                                       {"이름", name},
                                                       {"성별", number % 3 ? "남" : "여"},
                                                       {"성적", 50.5 + 7 * number}}));
    ++number;
  }
  return roster;
}

// A service with a roster, and with an assignment when `assigned`.
void prepare(Service& service, bool assigned) {
  for (const char* name : STATE_FILES) std::filesystem::remove(name);
  State& state = service.state;
  state.restore_roster({std::nullopt, small_roster()});
  if (assigned) {
    state.restore_assignment(
        {3, run_assignment(state.student_list(), 3, Json::array(), Json::array()), {}});
  }
}

template <size_t N>
std::string pick_or_fuzz(FuzzedDataProvider& in, const std::array<const char*, N>& known) {
  const size_t choice = in.ConsumeIntegralInRange<size_t>(0, N);
  return choice < N ? known[choice] : in.ConsumeRandomLengthString(64);
}

std::string fuzzed_path(FuzzedDataProvider& in) {
  const auto& routes = route_table();
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return std::string(routes[in.ConsumeIntegralInRange<size_t>(0, routes.size() - 1)].path);
    case 1:
      return "/static/" + in.ConsumeRandomLengthString(64);
    case 2:
      return "/";
    default:
      return in.ConsumeRandomLengthString(64);
  }
}

// The token, mostly as the window or a program sends it, sometimes as anything.
void fuzz_token(FuzzedDataProvider& in, httplib::Request& req) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      req.headers.emplace("Authorization", "Bearer " + TOKEN.text());
      break;
    case 1:
      req.headers.emplace("Cookie", std::string(AccessToken::COOKIE_NAME) + "=" + TOKEN.text());
      break;
    case 2:
      req.headers.emplace(in.ConsumeBool() ? "Authorization" : "Cookie",
                          in.ConsumeRandomLengthString(96));
      break;
    default:
      break;
  }
}

httplib::Request fuzzed_request(FuzzedDataProvider& in, bool last) {
  httplib::Request req;
  req.method = pick_or_fuzz(in, METHODS);
  req.path = fuzzed_path(in);
  fuzz_token(in, req);
  if (in.ConsumeBool()) req.headers.emplace("Host", pick_or_fuzz(in, HOSTS));
  if (in.ConsumeBool()) req.headers.emplace("Origin", pick_or_fuzz(in, ORIGINS));
  if (in.ConsumeBool()) req.headers.emplace("Sec-Fetch-Site", in.ConsumeRandomLengthString(16));
  if (in.ConsumeBool()) req.headers.emplace("Content-Type", pick_or_fuzz(in, CONTENT_TYPES));
  req.body = last ? in.ConsumeRemainingBytesAsString() : in.ConsumeRandomLengthString(512);
  return req;
}

// The reply body, whether it was set whole or is sent by a content provider.
std::string reply_body(const httplib::Response& res) {
  if (!res.content_provider_) return res.body;
  std::string body;
  httplib::DataSink sink;
  sink.write = [&](const char* data, size_t size) {
    body.append(data, size);
    return true;
  };
  while (body.size() < res.content_length_) {
    const size_t before = body.size();
    if (!res.content_provider_(before, res.content_length_ - before, sink)) std::abort();
    if (body.size() == before) std::abort();  // a provider that never ends
  }
  return body;
}

void check_wire_reply(const httplib::Request& req, const httplib::Response& res) {
  if (!req.path.starts_with("/api/")) return;
  if (!TOKEN.admits(req) && res.status != 403 && res.status != 400) std::abort();
  if (res.status != 200) return;
  const std::string body = reply_body(res);
  if (body.empty() || body.back() != '\n') std::abort();
  for (const char c : body) {
    if (static_cast<unsigned char>(c) >= 0x80) std::abort();
  }
  parse_json(std::string_view(body).substr(0, body.size() - 1));  // throws when malformed
}

std::filesystem::path static_folder() {
  return std::filesystem::path(HAKGEUP_SOURCE_DIR) / "static";
}

std::filesystem::path working_folder;

void remove_working_folder() {
  std::error_code ignored;
  std::filesystem::remove_all(working_folder, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char scratch[] = "/tmp/hakgeup-fuzz-http-XXXXXX";
  if (!mkdtemp(scratch) || chdir(scratch) != 0) std::abort();
  working_folder = scratch;
  std::atexit(remove_working_folder);
  std::cerr.rdbuf(nullptr);  // the 500 replies' failure reports
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Service service;
  service.resource_folder = HAKGEUP_SOURCE_DIR;
  prepare(service, in.ConsumeBool());
  const int requests = in.ConsumeIntegralInRange(1, MAX_REQUESTS);
  for (int i = 0; i < requests; ++i) {
    const httplib::Request req = fuzzed_request(in, i + 1 == requests);
    if (leaves_the_process(req.path)) continue;
    httplib::Response res;
    handle_request(service, static_folder(), TOKEN, req, res);
    check_wire_reply(req, res);
  }
  return 0;
}
