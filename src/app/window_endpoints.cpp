// The window endpoints: minimise, maximise or restore, close, read and set the
// window's place and size.
#include "app/window_endpoints.hpp"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace hakgeup {
namespace {

using namespace std::chrono_literals;

// What get_bounds reports without a window, and what set_bounds takes for a
// missing field.
constexpr Bounds DEFAULT_BOUNDS{.x = 0, .y = 0, .w = 1270, .h = 800};
// The page may push the window 50 units past the left edge, never above the top.
constexpr int64_t MIN_X = -50;
constexpr int64_t MIN_Y = 0;

// Time the shutdown leaves the close reply to go out, and the longest it then
// waits for a running state handler to finish its state-file write.
constexpr auto SHUTDOWN_DELAY = 300ms;
constexpr auto STATE_LOCK_WAIT = 200ms;

Json ok_reply() {
  return Json{{"ok", true}};
}

[[noreturn]] void fail_conversion(const Json& value) {
  throw std::invalid_argument("창의 위치와 크기는 정수여야 합니다: " + value.dump());
}

int64_t text_to_whole_number(const Json& value) {
  std::string_view text = trim(value.get_ref<const std::string&>());
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) fail_conversion(value);
  }
  int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    fail_conversion(value);
  }
  return number;
}

int64_t decimal_to_whole_number(const Json& value) {
  const double d = std::trunc(value.get<double>());
  // Every finite double in [-2^63, 2^63) fits; NaN fails both comparisons.
  if (!(d >= -0x1p63 && d < 0x1p63)) fail_conversion(value);
  return static_cast<int64_t>(d);
}

int64_t field_or(const Json& body, const char* key, int64_t fallback) {
  const auto member = body.find(key);
  return member == body.end() ? fallback : to_whole_number(*member);
}

void _shutdown(Service& service) {
  std::this_thread::sleep_for(SHUTDOWN_DELAY);
  end_process(service);
}

}  // namespace

int64_t to_whole_number(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
      return value.get<int64_t>();
    case Json::value_t::number_unsigned:
      if (value.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) fail_conversion(value);
      return value.get<int64_t>();
    case Json::value_t::number_float:
      return decimal_to_whole_number(value);
    case Json::value_t::boolean:
      return value.get<bool>() ? 1 : 0;
    case Json::value_t::string:
      return text_to_whole_number(value);
    default:
      fail_conversion(value);
  }
}

void end_process(Service& service) {
  // On success the lock is kept: no new state write can begin before the end.
  const auto deadline = std::chrono::steady_clock::now() + STATE_LOCK_WAIT;
  while (!service.state_lock.try_lock() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  std::fflush(stdout);
  // A thread that is inside a long system call (a graphics driver writing its
  // shader cache) can hold the ending process back for seconds, and with it
  // the service's port. Closing every file but the standard streams first
  // frees the port at once, so that the program can be started again.
  close_range(3, ~0U, 0);
  _exit(0);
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

Json api_win_close(Service& service, Request&) {
  if (Window* window = service.main_window) {
    try {
      window->destroy();
    } catch (const std::exception&) {
      // The process ends all the same.
    }
  }
  std::thread(_shutdown, std::ref(service)).detach();
  return ok_reply();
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

}  // namespace hakgeup
