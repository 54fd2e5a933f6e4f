// The window endpoints: minimise, maximise or restore, close, read and set the
// window's place and size, and the page's word that it has painted.
#include "app/endpoints/window_endpoints.hpp"

#include "app/desktop/process_exit.hpp"
#include "app/endpoints/endpoint_replies.hpp"
#include "app/state/whole_number.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace hakgeup {
namespace {

using namespace std::chrono_literals;

// What get_bounds reports without a window, and what set_bounds takes for a
// missing field.
constexpr Bounds DEFAULT_BOUNDS{.x = 0, .y = 0, .w = WINDOW_WIDTH, .h = WINDOW_HEIGHT};
// The page may push the window 50 units past the left edge, never above the top.
constexpr int64_t MIN_X = -50;
constexpr int64_t MIN_Y = 0;

// The longest the end of the process waits for a running state handler to
// finish its state-file write.
constexpr auto STATE_LOCK_WAIT = 200ms;

int64_t field_or(const Json& body, const char* key, int64_t fallback) {
  const auto member = body.find(key);
  return member == body.end() ? fallback : to_whole_number(*member);
}

// Closes the main window, whose thread then ends the process; without a
// window, or when it cannot be closed, ends the process here.
void close_window_or_end(Service& service) {
  if (Window* window = service.main_window) {
    try {
      window->destroy();
      return;
    } catch (const std::exception&) {
      // The process ends all the same.
    }
  }
  end_process(service);
}

}  // namespace

void end_process(Service& service) {
  // On success the lock is kept: no new state write can begin before the end.
  const auto deadline = std::chrono::steady_clock::now() + STATE_LOCK_WAIT;
  while (!service.state_lock.try_lock() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  exit_now(0);
}

Json api_win_minimize(Service& service, Request&) {
  if (Window* window = service.main_window) window->minimize();
  return ok_reply();
}

Json api_win_toggle_maximize(Service& service, Request&) {
  if (Window* window = service.main_window) {
    // The window operation comes first: when it fails the flag keeps its value.
    if (service.maximized) {
      window->restore();
      service.maximized = false;
    } else {
      window->maximize();
      service.maximized = true;
    }
  }
  return ok_reply();
}

Reply api_win_close(Service& service, Request&) {
  // The window goes only once the reply is out: the web view, torn down while
  // its page still waits for this reply, held the end of the process back for
  // seconds. Ended from this thread while the window's event loop still runs,
  // the process would close the display's connection under that loop, whose
  // read error ends the process with status 1.
  return Reply(ok_reply()).after_sent([&service] { close_window_or_end(service); });
}

Json api_win_get_bounds(Service& service, Request&) {
  const Bounds bounds = service.main_window ? service.main_window->bounds() : DEFAULT_BOUNDS;
  return Json{{"x", bounds.x}, {"y", bounds.y}, {"w", bounds.w}, {"h", bounds.h}};
}

Json api_win_set_bounds(Service& service, Request& request) {
  const Json& body = request.json();
  Window* window = service.main_window;
  if (!window || body.is_null() || (body.is_object() && body.empty())) return ok_reply();
  if (!body.is_object()) {
    throw std::invalid_argument("창의 위치와 크기는 JSON 객체로 보내야 합니다: " + body.dump());
  }
  const int64_t x = std::max(field_or(body, "x", DEFAULT_BOUNDS.x), MIN_X);
  const int64_t y = std::max(field_or(body, "y", DEFAULT_BOUNDS.y), MIN_Y);
  window->move(x, y);
  const int64_t w = field_or(body, "w", DEFAULT_BOUNDS.w);
  const int64_t h = field_or(body, "h", DEFAULT_BOUNDS.h);
  window->resize(w, h);
  service.maximized = false;
  return ok_reply();
}

Json api_win_min_size(Service& service, Request&) {
  const WindowSize smallest =
      service.main_window ? service.main_window->minimum_size() : WindowSize{};
  return Json{{"w", smallest.w}, {"h", smallest.h}};
}

Json api_win_page_shown(Service& service, Request& request) {
  if (request.method == "GET") {
    const double painted_at = service.page_painted_at;
    return Json{{"painted_at", painted_at > 0 ? Json(painted_at) : Json()}};
  }
  // The cover goes whatever the body holds; only a usable time is kept.
  if (Window* window = service.main_window) window->page_shown();
  const Json* body = body_object(request);
  const Json painted_at = body ? body->value("painted_at", Json()) : Json();
  if (painted_at.is_number() && std::isfinite(painted_at.get<double>()) &&
      painted_at.get<double>() > 0) {
    double unset = 0;
    service.page_painted_at.compare_exchange_strong(unset, painted_at.get<double>());
  }
  return ok_reply();
}

Json api_win_frame(Service& service, Request&) {
  const Window* window = service.main_window;
  return Json{{"system_title_bar", window != nullptr && window->has_system_title_bar()}};
}

}  // namespace hakgeup
