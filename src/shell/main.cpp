// The desktop program: takes the service's address, opens the frameless main
// window on the service's page, and restores the working state and serves the
// page from a background thread.
#include <gtk/gtk.h>

#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "app/desktop/resources.hpp"
#include "app/endpoints/http_server.hpp"
#include "app/endpoints/window_endpoints.hpp"
#include "app/state/persistence.hpp"
#include "shell/gtk_main_window.hpp"
#include "shell/screens.hpp"

using namespace hakgeup;

namespace {

// Tells the user why the program cannot start, until they close the message.
void show_start_failure(const ListenError& error) {
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_NONE, "%s", ListenError::HEADLINE);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", error.reason.c_str());
  gtk_dialog_add_button(GTK_DIALOG(dialog), "닫기", GTK_RESPONSE_CLOSE);
  gtk_window_set_title(GTK_WINDOW(dialog), WINDOW_TITLE);
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace

int main() {
  Service service;
  service.resource_folder = resource_folder();
  gtk_init(nullptr, nullptr);
  // The address first: the window never opens on a page of another program.
  std::unique_ptr<HttpServer> server;
  try {
    server = std::make_unique<HttpServer>(service);
  } catch (const ListenError& error) {
    std::cerr << error.what() << std::endl;
    show_start_failure(error);
    return 1;
  }
  WindowPlacement placement;
  try {
    placement = window_placement(list_screens());
  } catch (const std::exception& error) {
    std::cout << "화면 위치 계산 예외: " << error.what() << std::endl;
  }
  GtkMainWindow window(placement);
  service.main_window = &window;
  // The window opens at once with its loading cover, and the web view starts
  // its processes while the working state is restored. The address is taken
  // already, so the page's first request waits until the service serves.
  window.show(server->token().entry_address());
  std::thread([&service, &server] {
    remove_leftover_temporaries();
    load_configs(service.state);
    server->serve();
  }).detach();
  gtk_main();
  // The window has closed.
  end_process(service);
}
