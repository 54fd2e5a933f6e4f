#include "app/http/http_listener.hpp"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <optional>
#include <thread>

#include "app/http/header_checks.hpp"
#include "app/http/socket_io.hpp"

namespace hakgeup {

namespace {

using namespace std::chrono_literals;

// At most this many connections are served at once, and never more than half
// the open-file limit; further clients wait to be accepted.
constexpr size_t MAX_CONNECTIONS = 2048;
constexpr size_t MIN_CONNECTIONS = 16;
// This part of the connections never holds a work slot: it is kept for the
// page and the window's own requests.
constexpr size_t KEPT_FOR_ANSWERS = 4;  // one in four
// When every connection is taken and a client waits to be accepted, the
// connections that have waited this long for bytes of their clients are ended
// to make room. A client sends a request at once: only a slow or silent one
// waits, or one that has nothing more to ask.
constexpr std::chrono::milliseconds PATIENCE = 2ms;
// How often a full service looks for a client waiting to be accepted, and how
// long an ended connection has to give its slot back.
constexpr std::chrono::milliseconds ROOM_CHECK = 10ms;
constexpr std::chrono::milliseconds ENDING_TIME = 50ms;
// A client sends a request's line and headers at once; one that trickles them
// is cut off.
constexpr std::chrono::milliseconds HEADER_TIME = 5s;
constexpr size_t HEADER_BYTES = 64 * 1024;
// The whole request, headers and body, takes at most 30 s, or the time its
// size takes at 64 KB a second when that is longer.
constexpr std::chrono::milliseconds REQUEST_TIME = 30s;
constexpr uint64_t REQUEST_RATE = 64 * 1024;
// How long accepting pauses when the process is out of descriptors, memory or
// threads, before it tries again.
constexpr std::chrono::milliseconds SHORTAGE_PAUSE = 10ms;

// What the connection loop and the reply hook share about the request served
// on this thread. Set only while a connection's thread serves a request.
struct Exchange {
  const ConnectionStream& stream;
  bool headers_read = false;
  bool reply_ends_connection = false;
  std::counting_semaphore<>* work_slot = nullptr;  // held until the exchange ends
};
thread_local Exchange* current_exchange = nullptr;

class ServingExchange {
 public:
  explicit ServingExchange(Exchange& exchange) : exchange_(exchange) {
    current_exchange = &exchange;
  }
  ~ServingExchange() {
    if (exchange_.work_slot) exchange_.work_slot->release();
    current_exchange = nullptr;
  }
  ServingExchange(const ServingExchange&) = delete;
  ServingExchange& operator=(const ServingExchange&) = delete;

 private:
  Exchange& exchange_;
};

// The body length the request gives as one plain number, 0 without one;
// nullopt for a body whose end only its own bytes tell (chunked) or a length
// that is not one plain number.
std::optional<uint64_t> declared_body_length(const httplib::Request& req) {
  if (req.has_header("Transfer-Encoding")) return std::nullopt;
  const size_t lengths = req.get_header_value_count("Content-Length");
  if (lengths == 0) return 0;
  if (lengths > 1) return std::nullopt;
  const std::string text = req.get_header_value("Content-Length");
  uint64_t length = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return length;
}

// Whether the next byte on the connection begins a request of its own.
bool body_read_whole(const Exchange& exchange, const httplib::Request& req) {
  if (!exchange.headers_read) return false;
  const std::optional<uint64_t> length = declared_body_length(req);
  return length && *length == exchange.stream.body_bytes_read();
}

// Runs on the connection's thread just before a reply's header goes out.
void mark_connection_end(const httplib::Request& req, httplib::Response& res) {
  Exchange* exchange = current_exchange;
  if (!exchange) return;
  const bool says_close = res.get_header_value("Connection") == "close";
  if (!says_close && !body_read_whole(*exchange, req)) res.set_header("Connection", "close");
  exchange->reply_ends_connection = res.get_header_value("Connection") == "close";
}

}  // namespace

HttpListener::HttpListener() {
  set_post_routing_handler(mark_connection_end);
}

std::error_code HttpListener::bind(const char* host, int port) {
  const size_t connections = std::clamp(raise_socket_limit() / 2, MIN_CONNECTIONS, MAX_CONNECTIONS);
  free_connections_ = std::make_unique<std::counting_semaphore<>>(connections);
  free_work_slots_ =
      std::make_unique<std::counting_semaphore<>>(connections - connections / KEPT_FOR_ANSWERS);
  socket_t listener = INVALID_SOCKET;
  if (const std::error_code error = listen_on(host, port, listener)) return error;
  svr_sock_ = listener;
  return {};
}

bool HttpListener::take_work_slot() {
  Exchange* exchange = current_exchange;
  if (!exchange || exchange->work_slot) return true;
  if (!free_work_slots_->try_acquire()) return false;
  exchange->work_slot = free_work_slots_.get();
  return true;
}

void HttpListener::take_connection_slot() {
  while (!free_connections_->try_acquire()) {
    const bool client_waits = wait_for(svr_sock_, SocketEvent::readable, ROOM_CHECK);
    const bool ended = client_waits && connections_.end_waiting(PATIENCE) > 0;
    if (free_connections_->try_acquire_for(ended ? ENDING_TIME : ROOM_CHECK)) return;
  }
}

void HttpListener::serve() {
  for (;;) {
    take_connection_slot();
    const Accepted accepted = accept_connection(svr_sock_);
    if (accepted.outcome == Accepted::Outcome::connection) {
      start_connection(accepted.socket);
      continue;
    }
    free_connections_->release();
    if (accepted.outcome == Accepted::Outcome::fatal) {
      std::cerr << "연결을 더 받을 수 없습니다: " << accepted.reason << std::endl;
      return;
    }
    if (accepted.outcome == Accepted::Outcome::shortage)
      std::this_thread::sleep_for(SHORTAGE_PAUSE);
  }
}

void HttpListener::start_connection(socket_t socket) {
  send_without_delay(socket);
  try {
    std::thread([this, socket] {
      try {
        serve_connection(socket);
      } catch (const std::exception& failure) {
        std::cerr << "연결을 처리하던 중 오류가 났습니다: " << failure.what() << std::endl;
      }
      free_connections_->release();
    }).detach();
  } catch (const std::exception& failure) {
    close_socket(socket);
    free_connections_->release();
    std::cerr << "연결을 처리할 스레드를 시작할 수 없어 연결 하나를 닫았습니다: " << failure.what()
              << std::endl;
    std::this_thread::sleep_for(SHORTAGE_PAUSE);
  }
}

ConnectionLimits HttpListener::connection_limits() const {
  return {.idle = std::chrono::seconds(keep_alive_timeout_sec_),
          .header_time = HEADER_TIME,
          .header_bytes = HEADER_BYTES,
          .read_time = std::chrono::seconds(read_timeout_sec_) +
                       std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::microseconds(read_timeout_usec_)),
          .write_time = std::chrono::seconds(write_timeout_sec_) +
                        std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::microseconds(write_timeout_usec_)),
          .body_bytes = payload_max_length_,
          .request_time = REQUEST_TIME,
          .request_rate = REQUEST_RATE};
}

void HttpListener::serve_connection(socket_t socket) {
  ConnectionStream stream(socket, connection_limits(), connections_);
  for (size_t served = 1; stream.wait_for_request(); ++served) {
    Exchange exchange{stream};
    const ServingExchange serving(exchange);
    stream.begin_request();
    bool client_closes = false;
    const bool answered = process_request(
        stream, served >= keep_alive_max_count_, client_closes, [&](httplib::Request& req) {
          stream.end_headers(declared_body_length(req).value_or(0));
          add_empty_fields(stream.head(), req.headers);
          exchange.headers_read = true;
        });
    if (!answered || client_closes || exchange.reply_ends_connection) return;
  }
}

}  // namespace hakgeup
