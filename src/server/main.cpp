// The service without a window: the same working state, state files and
// endpoints as the desktop program, for tests, benchmarks and a browser.
#include <cstdio>

#include "app/http_server.hpp"
#include "app/persistence.hpp"
#include "app/resources.hpp"

int main() {
  // Diagnostic lines go out whole and at once, also into a pipe or a file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  hakgeup::Service service;
  service.resource_folder = hakgeup::resource_folder();
  hakgeup::load_configs(service.state);
  hakgeup::serve(service);
  return 1;  // serve returns only when it cannot listen
}
