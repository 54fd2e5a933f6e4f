/*
 * Wraps an accepted socket as an httplib::Stream that reads through one 16 KiB buffer and counts
 * what it hands out. Head bytes go into head_ and body bytes into body_bytes_read_, each kept
 * within allowance. The caller runs wait_for_request, then begin_request, then end_headers once
 * the headers are parsed. That last call switches the read deadline from header_time to a deadline
 * that grows with the request's size. Every wait for client bytes is marked on the OpenConnections
 * place.
 */
#include "app/http/connection_stream.hpp"

#include <algorithm>
#include <cstring>

#include "app/http/socket_io.hpp"

namespace hakgeup {

namespace {

using std::chrono::milliseconds;

// How long a closing connection still takes in what the client sends.
constexpr milliseconds LINGER_TIME{1000};

}  // namespace

ConnectionStream::ConnectionStream(socket_t socket, const ConnectionLimits& limits,
                                   OpenConnections& connections)
    : socket_(socket),
      limits_(limits),
      place_(std::make_unique<OpenConnections::Place>(connections, socket)) {
  peer_address(socket_, remote_ip_, remote_port_);
  local_address(socket_, local_ip_, local_port_);
}

// Order matters here. Sending stops first so the last reply goes out whole. The place is marked
// closing before the drain. The place is given up before close_socket, so the descriptor it names
// is still open for as long as it is listed.
ConnectionStream::~ConnectionStream() {
  stop_sending(socket_);
  place_->begin_closing();
  drain_briefly();
  place_.reset();
  close_socket(socket_);
}

void ConnectionStream::drain_briefly() {
  const auto deadline = Clock::now() + LINGER_TIME;
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    // Draining stops at the deadline, after a wait that brings no bytes, or at end of stream or an
    // error. A client that keeps sending is drained for at most LINGER_TIME.
    if (left <= milliseconds::zero() || !wait_for_client(left)) return;
    if (receive_some(socket_, buffer_.data(), buffer_.size()) <= 0) return;
  }
}

bool ConnectionStream::wait_for_client(milliseconds timeout) const {
  place_->begin_waiting();
  const bool ready = wait_for(socket_, SocketEvent::readable, timeout);
  place_->end_waiting();
  return ready;
}

bool ConnectionStream::wait_for_request() {
  // Bytes left in the buffer from a request sent right behind the last one count as the first byte
  // of the next.
  return buffered() > 0 || wait_for_client(limits_.idle);
}

void ConnectionStream::begin_request() {
  reading_headers_ = true;
  request_start_ = Clock::now();
  head_.clear();
  body_length_ = 0;
  body_bytes_read_ = 0;
}

void ConnectionStream::end_headers(uint64_t body_length) {
  reading_headers_ = false;
  body_length_ = body_length;
}

ConnectionStream::Clock::time_point ConnectionStream::request_deadline() const {
  if (reading_headers_) return request_start_ + limits_.header_time;
  // The larger of the declared length and the bytes read is used, so a chunked body (declared 0)
  // still lengthens its own deadline. With request_rate 65536, a 1 KiB head and a 10 MiB body give
  // 10486784 * 1000 / 65536 ≈ 160 s. That beats a 30 s request_time.
  const uint64_t size = head_.size() + std::max(body_length_, body_bytes_read_);
  const milliseconds at_least_rate(size * 1000 / limits_.request_rate);
  return request_start_ + std::max(limits_.request_time, at_least_rate);
}

milliseconds ConnectionStream::time_to_wait_for_reading() const {
  const auto left = std::chrono::duration_cast<milliseconds>(request_deadline() - Clock::now());
  // The wait is never negative and never over read_time. Once the deadline has passed it is zero,
  // which receive treats as a failure.
  return std::clamp(left, milliseconds::zero(), limits_.read_time);
}

uint64_t ConnectionStream::allowance() const {
  // The unsigned subtraction relies on head_ never passing header_bytes and body_bytes_read_ never
  // passing body_bytes. read keeps both true by handing out at most this amount.
  return reading_headers_ ? limits_.header_bytes - head_.size()
                          : limits_.body_bytes - body_bytes_read_;
}

bool ConnectionStream::is_readable() const {
  return buffered() > 0 || wait_for_client(time_to_wait_for_reading());
}

bool ConnectionStream::is_writable() const {
  return wait_for(socket_, SocketEvent::writable, limits_.write_time);
}

ssize_t ConnectionStream::receive() {
  const milliseconds wait = time_to_wait_for_reading();
  if (wait <= milliseconds::zero() || !wait_for_client(wait)) return -1;
  const ssize_t received = receive_some(socket_, buffer_.data(), buffer_.size());
  if (received > 0) {
    // The buffer is refilled only on a successful receive. read calls receive only when the buffer
    // is empty, so no unread byte is overwritten.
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
  // This takes the smallest of the caller's size, the bytes buffered and the allowance. With 16384
  // bytes buffered and 100 header bytes still allowed, 100 go out now; the rest stay buffered and
  // are read as body after end_headers.
  const size_t n = static_cast<size_t>(std::min<uint64_t>({size, buffered(), allowed}));
  std::memcpy(ptr, buffer_.data() + begin_, n);
  begin_ += n;
  if (reading_headers_) {
    // Head bytes are kept as sent so that add_empty_fields can read them again; body bytes are
    // only counted.
    head_.append(ptr, n);
  } else {
    body_bytes_read_ += n;
  }
  return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
  if (!is_writable()) return -1;
  return send_some(socket_, ptr, size);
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
