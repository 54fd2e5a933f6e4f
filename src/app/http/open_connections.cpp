/*
 * Tracks live connections in a mutex-guarded set: each Place enters it on construction and leaves
 * on destruction, and end_waiting walks the set to shut down the sockets of places that wait on
 * their clients.
 */
#include "app/http/open_connections.hpp"

#include "app/http/socket_io.hpp"

namespace hakgeup {

OpenConnections::Place::Place(OpenConnections& connections, socket_t socket)
    : connections_(connections), socket_(socket) {
  std::lock_guard lock(connections_.mutex_);
  connections_.places_.insert(this);
}

OpenConnections::Place::~Place() {
  std::lock_guard lock(connections_.mutex_);
  connections_.places_.erase(this);
}

size_t OpenConnections::end_waiting(std::chrono::milliseconds patience) {
  const Clock::rep latest_start = (Clock::now() - patience).time_since_epoch().count();
  std::lock_guard lock(mutex_);
  size_t ended = 0;
  for (Place* place : places_) {
    const Clock::rep since = place->waiting_since_;
    // ended_ keeps a socket from being shut down a second time, and a place that is not waiting is
    // never touched.
    if (place->ended_ || since == Place::NOT_WAITING) continue;
    if (place->closing_ || since <= latest_start) {
      end_connection(place->socket_);
      place->ended_ = true;
      ++ended;
    }
  }
  return ended;
}

}  // namespace hakgeup
