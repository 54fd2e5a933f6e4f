#include "app/http/http_listener.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <optional>
#include <thread>

#include "app/http/header_checks.hpp"

namespace hakgeup {

namespace {

using namespace std::chrono_literals;

// At most this many connections are served at once, and never more than half
// the open-file limit; further clients wait to be accepted.
constexpr size_t MAX_CONNECTIONS = 2048;
constexpr size_t MIN_CONNECTIONS = 16;
// A client sends a request's line and headers at once; one that trickles them
// is cut off.
constexpr std::chrono::milliseconds HEADER_TIME = 5s;
constexpr size_t HEADER_BYTES = 64 * 1024;
// How long accepting pauses when the process is out of descriptors, memory or
// threads, before it tries again.
constexpr std::chrono::milliseconds SHORTAGE_PAUSE = 10ms;

// What the connection loop and the reply hook share about the request served
// on this thread. Set only while a connection's thread serves a request.
struct Exchange {
  const ConnectionStream& stream;
  bool headers_read = false;
  bool reply_ends_connection = false;
};
thread_local Exchange* current_exchange = nullptr;

class ServingExchange {
 public:
  explicit ServingExchange(Exchange& exchange) { current_exchange = &exchange; }
  ~ServingExchange() { current_exchange = nullptr; }
  ServingExchange(const ServingExchange&) = delete;
  ServingExchange& operator=(const ServingExchange&) = delete;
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

// Raises the soft limit of open files to the hard limit; the soft limit now.
rlim_t raise_open_file_limit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return MIN_CONNECTIONS * 2;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) return raised.rlim_cur;
  }
  return limit.rlim_cur;
}

std::error_code last_error() {
  return {errno, std::generic_category()};
}

bool is_shortage(int error) {
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

// Errors of accept that say the listening socket itself is unusable; all
// others concern one connection that is gone.
bool is_fatal(int error) {
  return error == EBADF || error == EINVAL || error == ENOTSOCK || error == EFAULT;
}

}  // namespace

HttpListener::HttpListener() {
  set_post_routing_handler(mark_connection_end);
}

std::error_code HttpListener::bind(const char* host, int port) {
  const size_t open_files = static_cast<size_t>(raise_open_file_limit());
  free_connections_ = std::make_unique<std::counting_semaphore<>>(
      std::clamp(open_files / 2, MIN_CONNECTIONS, MAX_CONNECTIONS));

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::inet_pton(AF_INET, host, &address.sin_addr) != 1) {
    return std::make_error_code(std::errc::invalid_argument);
  }
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return last_error();
  // Only SO_REUSEADDR: a restart binds at once, and no second process can
  // bind the port while this one listens.
  const int yes = 1;
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket, SOMAXCONN) != 0) {
    const std::error_code error = last_error();
    ::close(socket);
    return error;
  }
  svr_sock_ = socket;
  return {};
}

void HttpListener::serve() {
  for (;;) {
    free_connections_->acquire();
    const int socket = ::accept4(svr_sock_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket >= 0) {
      start_connection(socket);
      continue;
    }
    const int error = errno;
    free_connections_->release();
    if (is_fatal(error)) {
      std::cerr << "연결을 더 받을 수 없습니다: " << std::strerror(error) << std::endl;
      return;
    }
    if (is_shortage(error)) std::this_thread::sleep_for(SHORTAGE_PAUSE);
  }
}

void HttpListener::start_connection(int socket) {
  // Every reply goes out at once, not held back until the client
  // acknowledges the one before.
  const int yes = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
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
    ::close(socket);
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
          .body_bytes = payload_max_length_};
}

void HttpListener::serve_connection(int socket) {
  ConnectionStream stream(socket, connection_limits());
  for (size_t served = 1; stream.wait_for_request(); ++served) {
    Exchange exchange{stream};
    const ServingExchange serving(exchange);
    stream.begin_request();
    bool client_closes = false;
    const bool answered = process_request(stream, served >= keep_alive_max_count_, client_closes,
                                          [&](httplib::Request& req) {
                                            stream.end_headers();
                                            add_empty_fields(stream.head(), req.headers);
                                            exchange.headers_read = true;
                                          });
    if (!answered || client_closes || exchange.reply_ends_connection) return;
  }
}

}  // namespace hakgeup
