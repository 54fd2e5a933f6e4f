/*
 * Fills the buffer from getrandom in a loop, because a call may return fewer bytes than asked or
 * be interrupted by a signal; any other error throws.
 */
#include "app/http/system_random.hpp"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace hakgeup {

void fill_random(std::span<std::byte> bytes) {
  size_t have = 0;
  while (have < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + have, bytes.size() - have, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw std::system_error(errno, std::generic_category(), "getrandom");
    have += static_cast<size_t>(got);
  }
}

}  // namespace hakgeup
