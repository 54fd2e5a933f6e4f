#include "app/http/connection_stream.hpp"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace hakgeup {

namespace {

using std::chrono::milliseconds;

// How long a closing connection still takes in what the client sends.
constexpr milliseconds LINGER_TIME{1000};

// Waits until `events` happen on `socket`: false when `timeout` passes first
// or the wait fails.
bool wait_for(int socket, short events, milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    pollfd entry{socket, events, 0};
    const auto left =
        std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    const int ready =
        ::poll(&entry, 1, static_cast<int>(std::max(left.count(), milliseconds::rep{0})));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

void numeric_address(const sockaddr_storage& address, socklen_t length, std::string& ip,
                     int& port) {
  char host[NI_MAXHOST], service[NI_MAXSERV];
  if (::getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service,
                    sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    ip = host;
    port = std::atoi(service);
  }
}

}  // namespace

ConnectionStream::ConnectionStream(int socket, const ConnectionLimits& limits)
    : socket_(socket), limits_(limits) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    numeric_address(address, length, remote_ip_, remote_port_);
  }
  length = sizeof address;
  if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    numeric_address(address, length, local_ip_, local_port_);
  }
}

ConnectionStream::~ConnectionStream() {
  ::shutdown(socket_, SHUT_WR);
  drain_briefly();
  ::close(socket_);
}

void ConnectionStream::drain_briefly() {
  const auto deadline = Clock::now() + LINGER_TIME;
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left <= milliseconds::zero() || !wait_for(socket_, POLLIN, left)) return;
    if (::recv(socket_, buffer_.data(), buffer_.size(), 0) <= 0) return;
  }
}

bool ConnectionStream::wait_for_request() {
  return buffered() > 0 || wait_for(socket_, POLLIN, limits_.idle);
}

void ConnectionStream::begin_request() {
  reading_headers_ = true;
  header_deadline_ = Clock::now() + limits_.header_time;
  head_.clear();
  body_bytes_read_ = 0;
}

void ConnectionStream::end_headers() {
  reading_headers_ = false;
}

milliseconds ConnectionStream::time_to_wait_for_reading() const {
  if (!reading_headers_) return limits_.read_time;
  const auto left = std::chrono::duration_cast<milliseconds>(header_deadline_ - Clock::now());
  return std::clamp(left, milliseconds::zero(), limits_.read_time);
}

uint64_t ConnectionStream::allowance() const {
  return reading_headers_ ? limits_.header_bytes - head_.size()
                          : limits_.body_bytes - body_bytes_read_;
}

bool ConnectionStream::is_readable() const {
  return buffered() > 0 || wait_for(socket_, POLLIN, time_to_wait_for_reading());
}

bool ConnectionStream::is_writable() const {
  return wait_for(socket_, POLLOUT, limits_.write_time);
}

ssize_t ConnectionStream::receive() {
  const milliseconds wait = time_to_wait_for_reading();
  if (wait <= milliseconds::zero() || !wait_for(socket_, POLLIN, wait)) return -1;
  ssize_t received;
  do {
    received = ::recv(socket_, buffer_.data(), buffer_.size(), 0);
  } while (received < 0 && errno == EINTR);
  if (received > 0) {
    begin_ = 0;
    end_ = static_cast<size_t>(received);
  }
  return received;
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
  const uint64_t allowed = allowance();
  if (allowed == 0) return -1;
  if (buffered() == 0) {
    const ssize_t received = receive();
    if (received <= 0) return received;
  }
  const size_t n = static_cast<size_t>(std::min<uint64_t>({size, buffered(), allowed}));
  std::memcpy(ptr, buffer_.data() + begin_, n);
  begin_ += n;
  if (reading_headers_) {
    head_.append(ptr, n);
  } else {
    body_bytes_read_ += n;
  }
  return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
  if (!is_writable()) return -1;
  ssize_t sent;
  do {
    sent = ::send(socket_, ptr, size, MSG_NOSIGNAL);
  } while (sent < 0 && errno == EINTR);
  return sent;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  ip = remote_ip_;
  port = remote_port_;
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
  ip = local_ip_;
  port = local_port_;
}

}  // namespace hakgeup
