/*
 * Implements the socket layer with POSIX system calls, reading errno right after each failing call
 * and mapping it to std::error_code or to an Accepted outcome. Sockets are made close-on-exec,
 * sends never raise SIGPIPE, and calls interrupted by a signal are repeated: recv and send at
 * once, poll with the time left before its deadline.
 */
#include "app/http/socket_io.hpp"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace hakgeup {
namespace {

using std::chrono::milliseconds;

std::error_code last_error() {
  return {errno, std::generic_category()};
}

bool is_shortage(int error) {
  // Too many descriptors in the process or the system, or no memory for buffers: conditions that
  // may pass, so accepting pauses rather than stops.
  return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

// Errors of accept that say the listening socket itself is unusable; all
// others concern one connection that is gone.
bool is_fatal(int error) {
  return error == EBADF || error == EINVAL || error == ENOTSOCK || error == EFAULT;
}

using AddressOf = int (*)(int, sockaddr*, socklen_t*);

void numeric_address(AddressOf address_of, socket_t socket, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // On failure ip and port keep whatever the caller put in them.
  if (address_of(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
  char host[NI_MAXHOST], service[NI_MAXSERV];
  if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    ip = host;
    port = std::atoi(service);
  }
}

}  // namespace

size_t raise_socket_limit() {
  rlimit limit{};
  // 0 when the limit cannot be read.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  // The soft limit may be raised up to the hard limit without privilege; when setrlimit fails, the
  // unchanged soft limit is returned.
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) return static_cast<size_t>(raised.rlim_cur);
  }
  return static_cast<size_t>(limit.rlim_cur);
}

std::error_code listen_on(const char* host, int port, socket_t& listener) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  // inet_pton returns 1 only for dotted IPv4 text, so a name such as localhost is refused.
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
    // The error is taken before close, which could overwrite errno.
    const std::error_code error = last_error();
    ::close(socket);
    return error;
  }
  listener = socket;
  return {};
}

Accepted accept_connection(socket_t listener) {
  const int socket = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (socket >= 0) return {Accepted::Outcome::connection, socket, {}};
  const int error = errno;
  if (is_fatal(error)) return {Accepted::Outcome::fatal, -1, std::strerror(error)};
  if (is_shortage(error)) return {Accepted::Outcome::shortage, -1, {}};
  return {Accepted::Outcome::lost, -1, {}};
}

void send_without_delay(socket_t socket) {
  const int yes = 1;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

bool wait_for(socket_t socket, SocketEvent event, milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    pollfd entry{socket, static_cast<short>(event == SocketEvent::readable ? POLLIN : POLLOUT), 0};
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    // A deadline that passed during a retry gives a timeout of 0, a single check, never a negative
    // value, which poll would read as waiting forever.
    const int ready =
        ::poll(&entry, 1, static_cast<int>(std::max(left.count(), milliseconds::rep{0})));
    if (ready > 0) return true;
    // Error events such as POLLHUP also make ready positive, so true means only that the socket
    // needs attention.
    if (ready == 0 || errno != EINTR) return false;
  }
}

ssize_t receive_some(socket_t socket, char* into, size_t size) {
  ssize_t received;
  do {
    received = ::recv(socket, into, size, 0);
  } while (received < 0 && errno == EINTR);
  return received;
}

ssize_t send_some(socket_t socket, const char* from, size_t size) {
  ssize_t sent;
  do {
    // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE instead of raising SIGPIPE, which
    // would end the process.
    sent = ::send(socket, from, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent;
}

void peer_address(socket_t socket, std::string& ip, int& port) {
  numeric_address(::getpeername, socket, ip, port);
}

void local_address(socket_t socket, std::string& ip, int& port) {
  numeric_address(::getsockname, socket, ip, port);
}

void stop_sending(socket_t socket) {
  ::shutdown(socket, SHUT_WR);
}

void end_connection(socket_t socket) {
  ::shutdown(socket, SHUT_RDWR);
}

void close_socket(socket_t socket) {
  ::close(socket);
}

}  // namespace hakgeup
