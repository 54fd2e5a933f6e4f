// The connections the service holds, each with whether it waits on its client
// and since when, so that a full service can make room for clients waiting to
// be accepted: it ends the connections that wait on their own clients. A
// connection whose request is being answered is never ended.
#pragma once

#include <httplib.h>  // socket_t

#include <atomic>
#include <chrono>
#include <mutex>
#include <unordered_set>

namespace hakgeup {

class OpenConnections {
 public:
  using Clock = std::chrono::steady_clock;

  // One connection's place, for as long as it lives; the connection's own
  // thread says when it waits on the client.
  class Place {
   public:
    // Takes a place in `connections` for `socket`.
    Place(OpenConnections& connections, socket_t socket);
    // Gives the place up; call before the socket is closed.
    ~Place();
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

    // From now on the connection waits for bytes of its client, or no longer.
    void begin_waiting() { waiting_since_ = Clock::now().time_since_epoch().count(); }
    void end_waiting() { waiting_since_ = NOT_WAITING; }
    // Its last reply is out: only what the client still sends is dropped.
    void begin_closing() { closing_ = true; }

   private:
    friend class OpenConnections;
    static constexpr Clock::rep NOT_WAITING = -1;

    OpenConnections& connections_;
    const socket_t socket_;
    std::atomic<Clock::rep> waiting_since_ = NOT_WAITING;
    std::atomic<bool> closing_ = false;
    bool ended_ = false;  // under the mutex of connections_
  };

  // Ends every connection that has waited at least `patience` for bytes of
  // its client, and every closing one that waits. Their threads find them
  // ended and give their places up. Returns how many it ended.
  size_t end_waiting(std::chrono::milliseconds patience);

 private:
  std::mutex mutex_;
  std::unordered_set<Place*> places_;
};

}  // namespace hakgeup
