// The operating system's sockets, as the listener and the connection stream
// use them: POSIX sockets, or Winsock on Windows.
#pragma once

#include <httplib.h>  // socket_t, and ssize_t on Windows

#include <chrono>
#include <cstddef>
#include <string>
#include <system_error>

namespace hakgeup {

// Raises the number of sockets the process may hold as far as it is allowed;
// returns that number.
size_t raise_socket_limit();

// A socket listening on host:port (numeric IPv4) that no other process can
// take while it listens, and that a restart takes again at once. Returns the
// error when the address cannot be taken; std::errc::address_in_use when
// another program holds it.
std::error_code listen_on(const char* host, int port, socket_t& listener);

struct Accepted {
  enum class Outcome {
    connection,  // `socket` is a new connection
    lost,        // a connection went away before it was accepted: accept again
    shortage,    // out of sockets or memory for now: pause, then accept again
    fatal,       // the listening socket is unusable
  };
  Outcome outcome;
  socket_t socket;
  std::string reason;  // for a fatal outcome
};
Accepted accept_connection(socket_t listener);

// Sends every reply at once, not held back until the client acknowledges the
// one before.
void send_without_delay(socket_t socket);

enum class SocketEvent { readable, writable };
// Waits until `event` happens on `socket`: false when `timeout` passes first
// or the wait fails.
bool wait_for(socket_t socket, SocketEvent event, std::chrono::milliseconds timeout);

// What one receive or send moved: the bytes, 0 at the end of the stream, -1
// on an error. An interrupted call is tried again.
ssize_t receive_some(socket_t socket, char* into, size_t size);
ssize_t send_some(socket_t socket, const char* from, size_t size);

// The numeric address and port of the far or the near end; unchanged when the
// system does not tell.
void peer_address(socket_t socket, std::string& ip, int& port);
void local_address(socket_t socket, std::string& ip, int& port);

// Nothing more is sent on `socket`.
void stop_sending(socket_t socket);
// Nothing more is sent or received on `socket`: a thread waiting on it wakes
// and finds the connection ended. Safe while another thread uses the socket.
void end_connection(socket_t socket);
void close_socket(socket_t socket);

}  // namespace hakgeup
