/*
 * Fills the buffer with one BCryptGenRandom call on the system's preferred generator; a negative
 * NTSTATUS marks failure and is thrown as a system_error.
 */
#include "app/http/system_random.hpp"

// bcrypt.h needs the types windows.h declares.
#include <windows.h>

#include <bcrypt.h>

#include <system_error>

namespace hakgeup {

void fill_random(std::span<std::byte> bytes) {
  const NTSTATUS status =
      ::BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()),
                        static_cast<ULONG>(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (status < 0) {
    throw std::system_error(static_cast<int>(status), std::system_category(), "BCryptGenRandom");
  }
}

}  // namespace hakgeup
