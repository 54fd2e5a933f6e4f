// Random bytes from the operating system, fit for secrets.
#pragma once

#include <cstddef>
#include <span>

namespace hakgeup {

// Fills `bytes`, waiting for the system's generator to be seeded if it must.
// Throws std::system_error when the system gives no random bytes.
void fill_random(std::span<std::byte> bytes);

}  // namespace hakgeup
