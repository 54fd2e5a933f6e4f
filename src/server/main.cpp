// The service without a window: the same working state, state files and
// endpoints as the desktop program, for tests, benchmarks and a browser.
#include <cstdio>
#include <iostream>

#include "app/desktop/resources.hpp"
#include "app/endpoints/http_server.hpp"
#include "app/state/persistence.hpp"

int main() {
  // Diagnostic lines go out whole and at once, also into a pipe or a file.
  // Windows' C library buffers a line-buffered stream fully: there each write
  // goes out unbuffered.
#ifdef _WIN32
  std::setvbuf(stdout, nullptr, _IONBF, 0);
#else
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
#endif
  hakgeup::Service service;
  service.resource_folder = hakgeup::resource_folder();
  try {
    hakgeup::HttpServer server(service);  // the port first: no other program's state is read
    hakgeup::remove_leftover_temporaries();
    hakgeup::load_configs(service.state);
    // The address a browser opens the page at, with the token of this start.
    std::cout << "학급편성 화면 주소: " << server.token().entry_address() << std::endl;
    server.serve();
  } catch (const hakgeup::ListenError& error) {
    std::cerr << error.what() << std::endl;
  }
  return 1;  // serving ends only when the service cannot take connections
}
