// The HTTP service on 127.0.0.1:7297: static folder, route table, wire replies.
#pragma once

#include "app/service.hpp"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace hakgeup {

inline constexpr const char* SERVICE_HOST = "127.0.0.1";
inline constexpr int SERVICE_PORT = 7297;

// Listens and serves until the process ends, one thread per connection. When it
// cannot listen it writes the reason to the error stream and returns.
void serve(Service& service);

// Answers one parsed request as `serve` does (early refusals, page and static
// folder, route table, wire replies) without a socket; `static_folder` is the
// absolute static folder of the service.
void handle_request(Service& service, const std::filesystem::path& static_folder,
                    const httplib::Request& req, httplib::Response& res);

}  // namespace hakgeup
