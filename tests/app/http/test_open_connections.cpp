#include "app/http/open_connections.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "app/http/socket_io.hpp"

namespace hakgeup {
namespace {

using namespace std::chrono_literals;

// A connection over the loopback: the service's end, as accepted, and the
// client's.
class LoopbackConnection {
 public:
  explicit LoopbackConnection(socket_t listener) {
    std::string ip;
    int port = 0;
    local_address(listener, ip, port);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    client_ = ::socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(::connect(client_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    service_ = accept_connection(listener).socket;
  }
  ~LoopbackConnection() {
    close_socket(client_);
    close_socket(service_);
  }
  LoopbackConnection(const LoopbackConnection&) = delete;
  LoopbackConnection& operator=(const LoopbackConnection&) = delete;

  socket_t service() const { return service_; }
  // Whether the service's end has been ended: a wait for it returns at once
  // and finds nothing more to read.
  bool ended() const {
    char byte;
    return wait_for(service_, SocketEvent::readable, 0ms) && receive_some(service_, &byte, 1) <= 0;
  }

 private:
  socket_t client_ = INVALID_SOCKET;
  socket_t service_ = INVALID_SOCKET;
};

TEST(OpenConnections, EndsTheConnectionsThatWaitOnTheirClientsOnly) {
  socket_t listener = INVALID_SOCKET;
  ASSERT_FALSE(listen_on("127.0.0.1", 0, listener));
  const LoopbackConnection long_waiting(listener), answering(listener), just_waiting(listener),
      closing(listener);
  OpenConnections connections;
  OpenConnections::Place long_waiting_place(connections, long_waiting.service());
  OpenConnections::Place answering_place(connections, answering.service());
  OpenConnections::Place just_waiting_place(connections, just_waiting.service());
  OpenConnections::Place closing_place(connections, closing.service());

  long_waiting_place.begin_waiting();
  std::this_thread::sleep_for(400ms);
  just_waiting_place.begin_waiting();
  closing_place.begin_closing();
  closing_place.begin_waiting();

  // A closing connection that waits is ended whatever the patience.
  EXPECT_EQ(connections.end_waiting(1h), 1u);
  EXPECT_TRUE(closing.ended());
  EXPECT_EQ(connections.end_waiting(200ms), 1u);
  EXPECT_TRUE(long_waiting.ended());
  EXPECT_FALSE(just_waiting.ended());
  EXPECT_FALSE(answering.ended());
  // None is ended twice.
  EXPECT_EQ(connections.end_waiting(200ms), 0u);
  close_socket(listener);
}

}  // namespace
}  // namespace hakgeup
