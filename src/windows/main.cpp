// The desktop program on Windows: takes the service's address, restores the
// working state, opens the main window in Edge's app mode on the service's
// page and serves that page from a background thread.
#include <iostream>
#include <memory>
#include <thread>

#include "app/desktop/resources.hpp"
#include "app/endpoints/http_server.hpp"
#include "app/endpoints/window_endpoints.hpp"
#include "app/state/persistence.hpp"
#include "windows/edge_app_window.hpp"
#include "windows/screens.hpp"
#include "windows/start_failure.hpp"
#include "windows/working_folder.hpp"

using namespace hakgeup;

namespace {

constexpr const char* NO_EDGE =
    "Microsoft Edge를 찾을 수 없습니다. 이 프로그램의 창은 Edge로 열립니다. Edge를 설치한 뒤 다시 "
    "실행해 주세요.";

}  // namespace

int main() {
  Service service;
  service.resource_folder = resource_folder();
  enter_working_folder();
  // The address first: the window never opens on a page of another program.
  std::unique_ptr<HttpServer> server;
  try {
    server = std::make_unique<HttpServer>(service);
  } catch (const ListenError& error) {
    std::cerr << error.what() << std::endl;
    show_start_failure(ListenError::HEADLINE, error.reason);
    return 1;
  }
  const std::optional<std::filesystem::path> edge = find_edge();
  if (!edge) {
    show_start_failure(ListenError::HEADLINE, NO_EDGE);
    return 1;
  }
  WindowPlacement placement;
  try {
    placement = window_placement(list_screens());
  } catch (const std::exception& error) {
    std::cout << "화면 위치 계산 예외: " << error.what() << std::endl;
  }
  EdgeAppWindow window(*edge, std::filesystem::current_path() / "edge-profile", placement);
  service.main_window = &window;

  // Edge starts while the working state is restored. The address is taken
  // already, so the page's first request waits until the service serves.
  try {
    window.show(server->token().entry_address());
  } catch (const std::exception& error) {
    show_start_failure(ListenError::HEADLINE, error.what());
    return 1;
  }
  std::thread([&service, &server] {
    remove_leftover_temporaries();
    load_configs(service.state);
    server->serve();
  }).detach();
  window.wait_until_closed();
  end_process(service);
}
