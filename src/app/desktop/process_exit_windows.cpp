#include "app/desktop/process_exit.hpp"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace hakgeup {

void exit_now(int status) {
  std::fflush(stdout);
  // Unlike ExitProcess, runs no library's detach code, which could wait on a
  // lock that another thread holds.
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(status));
  std::abort();  // not reached: the call does not return to the ending process
}

}  // namespace hakgeup
