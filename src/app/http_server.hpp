// The HTTP service on 127.0.0.1:7297: static folder, route table, wire replies.
#pragma once

#include "app/service.hpp"

namespace hakgeup {

inline constexpr const char* SERVICE_HOST = "127.0.0.1";
inline constexpr int SERVICE_PORT = 7297;

// Listens and serves until the process ends, one thread per connection. When it
// cannot listen it writes the reason to the error stream and returns.
void serve(Service& service);

}  // namespace hakgeup
