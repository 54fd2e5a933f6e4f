// The desktop program: restores the working state, opens the frameless main
// window on the service's page and serves that page from a background thread.
#include <gtk/gtk.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "app/http_server.hpp"
#include "app/persistence.hpp"
#include "app/resources.hpp"
#include "app/window_endpoints.hpp"
#include "shell/gtk_main_window.hpp"
#include "shell/screens.hpp"

using namespace hakgeup;

int main() {
  Service service;
  service.resource_folder = resource_folder();
  load_configs(service.state);

  gtk_init(nullptr, nullptr);
  std::optional<WindowPosition> position;
  try {
    position = centred_position(list_screens());
  } catch (const std::exception& error) {
    std::cout << "화면 위치 계산 예외: " << error.what() << std::endl;
  }
  GtkMainWindow window(position);
  service.main_window = &window;

  std::thread(serve, std::ref(service)).detach();
  // The service's time to begin listening before the page loads.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  window.show("http://" + std::string(SERVICE_HOST) + ":" + std::to_string(SERVICE_PORT) + "/");
  gtk_main();
  // The window has closed.
  end_process(service);
}
