// The immediate end of the process.
#pragma once

namespace hakgeup {

// Flushes standard output and ends the process at once with `status`: no
// destructors, no exit handlers, no waiting for other threads.
[[noreturn]] void exit_now(int status);

}  // namespace hakgeup
