// The service application: the working state with its lock, the main window
// and the resource folder that every handler reaches.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>

#include "app/request.hpp"
#include "app/state.hpp"
#include "app/window.hpp"

namespace hakgeup {

struct Service {
  State state;                         // STATE
  std::mutex state_lock;               // held by every state handler for its whole run
  Window* main_window = nullptr;       // MAIN_WINDOW: set once before the server starts
  std::atomic<bool> maximized{false};  // _maximized: the program's own toggles only
  std::filesystem::path resource_folder;
};

// Every endpoint handler has this shape; the frame takes the state lock around
// the handlers that the route table marks, and writes the reply in wire form.
using Handler = Json (*)(Service&, Request&);

}  // namespace hakgeup
