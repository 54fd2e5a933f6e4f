// The service without a window: the same working state, state files and
// endpoints as the desktop program, for tests, benchmarks and a browser.
#include "app/http_server.hpp"
#include "app/persistence.hpp"
#include "app/resources.hpp"

int main() {
  hakgeup::Service service;
  service.resource_folder = hakgeup::resource_folder();
  hakgeup::load_configs(service.state);
  hakgeup::serve(service);
  return 1;  // serve returns only when it cannot listen
}
