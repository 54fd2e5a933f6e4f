/*
 * Implements the socket layer on Winsock 2.2, started once, on the first listen_on. Errors come
 * from WSAGetLastError, and an address held by another socket maps to std::errc::address_in_use so
 * callers can tell it apart. SOCKET_ERROR results are reported as -1, as the POSIX calls report
 * theirs.
 */
#include "app/http/socket_io.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace hakgeup {
namespace {

using std::chrono::milliseconds;

// Winsock holds no limit of its own below this; a thread per connection does.
constexpr size_t SOCKET_LIMIT = 4096;

// Winsock for the life of the process.
void start_winsock() {
  // A function-local static runs its initializer once, even when several threads call at the same
  // time, so WSAStartup is called at most once.
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}

std::error_code last_error() {
  const int error = ::WSAGetLastError();
  // Another socket holds the address for itself.
  if (error == WSAEADDRINUSE || error == WSAEACCES) {
    return std::make_error_code(std::errc::address_in_use);
  }
  return {error, std::system_category()};
}

using AddressOf = int(WSAAPI*)(SOCKET, sockaddr*, int*);

void numeric_address(AddressOf address_of, socket_t socket, std::string& ip, int& port) {
  sockaddr_storage address{};
  int length = sizeof address;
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
  // Nothing is asked of the system: the fixed limit bounds how many connections, and so threads,
  // are held.
  return SOCKET_LIMIT;
}

std::error_code listen_on(const char* host, int port, socket_t& listener) {
  // Winsock must be started before WSASocketW or any other socket call.
  start_winsock();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  if (::inet_pton(AF_INET, host, &address.sin_addr) != 1) {
    return std::make_error_code(std::errc::invalid_argument);
  }
  // WSA_FLAG_NO_HANDLE_INHERIT keeps the listening socket out of child processes.
  const SOCKET socket = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                                     WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (socket == INVALID_SOCKET) return last_error();
  // No other socket, of this or another process, may bind the address while
  // this one listens; Windows has no lingering address that would hold up a
  // restart.
  const BOOL yes = TRUE;
  ::setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes),
               sizeof yes);
  if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket, SOMAXCONN) != 0) {
    const std::error_code error = last_error();
    ::closesocket(socket);
    return error;
  }
  listener = socket;
  return {};
}

Accepted accept_connection(socket_t listener) {
  const SOCKET socket = ::accept(listener, nullptr, nullptr);
  if (socket != INVALID_SOCKET) return {Accepted::Outcome::connection, socket, {}};
  const int error = ::WSAGetLastError();
  switch (error) {
    // These say the listener or Winsock itself is unusable, so serving stops.
    case WSAENOTSOCK:
    case WSAEINVAL:
    case WSAEFAULT:
    case WSANOTINITIALISED:
      return {Accepted::Outcome::fatal, INVALID_SOCKET,
              std::error_code(error, std::system_category()).message()};
    // Out of sockets or buffer space: this may pass, so the caller pauses and accepts again.
    case WSAEMFILE:
    case WSAENOBUFS:
      return {Accepted::Outcome::shortage, INVALID_SOCKET, {}};
    // Anything else, such as a connection reset before it was accepted, concerns one client only.
    default:
      return {Accepted::Outcome::lost, INVALID_SOCKET, {}};
  }
}

void send_without_delay(socket_t socket) {
  const BOOL yes = TRUE;
  ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&yes), sizeof yes);
}

bool wait_for(socket_t socket, SocketEvent event, milliseconds timeout) {
  WSAPOLLFD entry{socket,
                  static_cast<SHORT>(event == SocketEvent::readable ? POLLRDNORM : POLLWRNORM), 0};
  const int ready =
      ::WSAPoll(&entry, 1, static_cast<INT>(std::max(timeout.count(), milliseconds::rep{0})));
  return ready > 0;
}

ssize_t receive_some(socket_t socket, char* into, size_t size) {
  // recv and send take an int length, so a larger size is cut to INT32_MAX and the call moves only
  // part, which the caller sees as a short count.
  const int received = ::recv(socket, into, static_cast<int>(std::min<size_t>(size, INT32_MAX)), 0);
  return received == SOCKET_ERROR ? -1 : received;
}

ssize_t send_some(socket_t socket, const char* from, size_t size) {
  const int sent = ::send(socket, from, static_cast<int>(std::min<size_t>(size, INT32_MAX)), 0);
  return sent == SOCKET_ERROR ? -1 : sent;
}

void peer_address(socket_t socket, std::string& ip, int& port) {
  numeric_address(::getpeername, socket, ip, port);
}

void local_address(socket_t socket, std::string& ip, int& port) {
  numeric_address(::getsockname, socket, ip, port);
}

void stop_sending(socket_t socket) {
  ::shutdown(socket, SD_SEND);
}

void end_connection(socket_t socket) {
  ::shutdown(socket, SD_BOTH);
}

void close_socket(socket_t socket) {
  ::closesocket(socket);
}

}  // namespace hakgeup
