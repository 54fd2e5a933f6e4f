#include "app/desktop/process_exit.hpp"

#include <unistd.h>

#include <cstdio>

namespace hakgeup {

void exit_now(int status) {
  std::fflush(stdout);
  // A thread that is inside a long system call (a graphics driver writing its
  // shader cache) can hold the ending process back for seconds, and with it
  // the service's port. Closing every file but the standard streams first
  // frees the port at once, so that the program can be started again.
  close_range(3, ~0U, 0);
  _exit(status);
}

}  // namespace hakgeup
