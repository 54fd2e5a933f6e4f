// The sockets under the HTTP service. cpp-httplib reads each request, routes
// it and writes the reply; this server takes the address, accepts connections
// and serves each on a thread of its own, request after request for as long as
// the client keeps it open.
//
// It holds a bounded number of connections. When all are taken and another
// client waits to be accepted, it ends the connections that wait on their own
// clients (OpenConnections), so no number of slow or silent clients keeps a
// new one out for long. A quarter of the connections is kept for the
// requests that must always answer: only the others may take a work slot
// (take_work_slot).
//
// A connection ends after a reply that says "Connection: close", and every
// reply to a request whose body has not been read to its last byte says so:
// what is left of such a body is never read as a request of its own. The
// post-routing handler is this server's own for that; do not replace it.
#pragma once

#include <httplib.h>

#include <memory>
#include <semaphore>
#include <system_error>

#include "app/http/connection_stream.hpp"
#include "app/http/open_connections.hpp"

namespace hakgeup {

class HttpListener : public httplib::Server {
 public:
  HttpListener();

  // Raises the limit of open sockets to the most allowed, and takes host:port
  // (numeric IPv4). Returns the error when the address cannot be taken.
  std::error_code bind(const char* host, int port);

  // Accepts and serves connections, at most a bounded number at once; returns
  // only when accepting fails for good, with the reason on the error stream.
  // Use this, not listen(), after bind.
  void serve();

  // For the request whose headers were just read on this thread, before its
  // body: takes one of the work slots, which it holds until it is answered.
  // False when all are taken: the request is then to be refused.
  bool take_work_slot();

 private:
  // Hands an accepted connection to a thread of its own; when no thread can
  // be started the connection is closed and serving goes on.
  // Waits for a free connection slot, making room for a client that waits.
  void take_connection_slot();
  void start_connection(socket_t socket);
  void serve_connection(socket_t socket);
  ConnectionLimits connection_limits() const;

  std::unique_ptr<std::counting_semaphore<>> free_connections_;
  std::unique_ptr<std::counting_semaphore<>> free_work_slots_;
  OpenConnections connections_;
};

}  // namespace hakgeup
