// The one address the service listens on. It is fixed: nothing configures it.
#pragma once

namespace hakgeup {

inline constexpr const char* SERVICE_HOST = "127.0.0.1";
inline constexpr int SERVICE_PORT = 7297;

}  // namespace hakgeup
