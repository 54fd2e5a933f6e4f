// The service application: the working state with its lock, the main window
// and the resource folder that every handler reaches.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "app/desktop/window.hpp"
#include "app/endpoints/kept_wire_texts.hpp"
#include "app/endpoints/reply.hpp"
#include "app/http/request.hpp"
#include "app/state/state.hpp"

namespace hakgeup {

struct Service {
  State state;                         // the one working state of the process
  std::mutex state_lock;               // held by every state handler for its whole run
  KeptWireTexts wire_texts;            // of the largest replies; under the state lock
  Window* main_window = nullptr;       // set once before the server starts; none without a window
  std::atomic<bool> maximized{false};  // by the page's own toggle; the window manager's is not seen
  // When the page first painted, in milliseconds since the Unix epoch by the
  // page's own clock, as the page reported it; 0 until then.
  std::atomic<double> page_painted_at{0};
  std::filesystem::path resource_folder;
  // The roster file the last import preview read, as the dialog gave it: the
  // import's apply reads this file, never a path from the page. Under the state lock.
  std::optional<std::string> previewed_roster;
  // The score file the last score preview read, as the dialog gave it: the
  // score merge reads this file. Under the state lock.
  std::optional<std::string> previewed_scores;
};

// Every endpoint handler has this shape; the frame takes the state lock around
// the handlers that the route table marks, and writes the reply in wire form.
// Most handlers answer a Json value.
using Handler = std::function<Reply(Service&, Request&)>;

}  // namespace hakgeup
