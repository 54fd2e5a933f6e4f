// The bytes of one accepted connection, as cpp-httplib reads requests from it
// and writes replies to it, within the limits the service puts on a request:
// its line and headers arrive whole within a deadline and a size, the whole
// request within a deadline that grows with its size, and no body is read past
// the body limit. While it waits for bytes of its client, a full service may
// end it (OpenConnections).
#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/http/open_connections.hpp"

namespace hakgeup {

struct ConnectionLimits {
  std::chrono::milliseconds idle;         // for the first byte of the next request
  std::chrono::milliseconds header_time;  // from that byte to the end of the headers
  size_t header_bytes;                    // request line and headers together
  std::chrono::milliseconds read_time;    // for each wait for more of a body
  std::chrono::milliseconds write_time;   // for each wait to send more of a reply
  uint64_t body_bytes;                    // read after the headers of one request
  // From its first byte to its last, a request may take this long, or as long
  // as its size takes at this many bytes a second, whichever is longer.
  std::chrono::milliseconds request_time;
  uint64_t request_rate;
};

class ConnectionStream : public httplib::Stream {
 public:
  // Takes over `socket`, an accepted connection, with a place among
  // `connections`.
  ConnectionStream(socket_t socket, const ConnectionLimits& limits, OpenConnections& connections);
  // Ends the connection: nothing more goes out, what still comes in is read
  // for a moment and dropped (so that the client gets the last reply rather
  // than a reset), and the socket is closed.
  ~ConnectionStream() override;
  ConnectionStream(const ConnectionStream&) = delete;
  ConnectionStream& operator=(const ConnectionStream&) = delete;

  // Waits for the first byte of the next request; false when none comes
  // within the idle time.
  bool wait_for_request();
  // From here on the line and headers of a request are read.
  void begin_request();
  // The headers have been read: what is read from here on is the body, of
  // `body_length` bytes (0 when only its own bytes tell its end).
  void end_headers(uint64_t body_length);
  // The bytes of the body read since end_headers.
  uint64_t body_bytes_read() const { return body_bytes_read_; }
  // The request line and header lines of the current request as they came.
  std::string_view head() const { return head_; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return socket_; }

 private:
  using Clock = std::chrono::steady_clock;

  size_t buffered() const { return end_ - begin_; }
  // Reads what the socket has into the empty buffer: the bytes received, 0 at
  // the end of the stream, -1 on an error or when the time to wait is up.
  ssize_t receive();
  // How many more bytes the current part of the request may still take.
  uint64_t allowance() const;
  Clock::time_point request_deadline() const;
  std::chrono::milliseconds time_to_wait_for_reading() const;
  // Waits for bytes of the client, ready to be ended meanwhile.
  bool wait_for_client(std::chrono::milliseconds timeout) const;
  void drain_briefly();

  socket_t socket_;
  ConnectionLimits limits_;
  std::unique_ptr<OpenConnections::Place> place_;
  std::string remote_ip_, local_ip_;
  int remote_port_ = 0, local_port_ = 0;
  bool reading_headers_ = false;
  Clock::time_point request_start_;
  std::string head_;
  uint64_t body_length_ = 0;
  uint64_t body_bytes_read_ = 0;
  std::array<char, 16 * 1024> buffer_;
  size_t begin_ = 0, end_ = 0;  // the bytes of buffer_ received but not read yet
};

}  // namespace hakgeup
