/*
 * Tests the window endpoints against a RecordingWindow that logs each call as a line of text, so
 * the expected vectors show both the operations and their order. Each test builds a Service,
 * points main_window at a fake or leaves it null, and checks the JSON reply, the calls and the
 * shared maximized flag. The close tests run in death-test child processes because a close ends
 * the process once its reply is sent.
 */
#include "app/endpoints/window_endpoints.hpp"
#include "json/json_writer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace hakgeup {
namespace {

using namespace std::chrono_literals;

// Records every operation as one line of text; `failing` names an operation
// that throws instead.
class RecordingWindow : public Window {
 public:
  std::vector<std::string> calls;
  std::string failing;
  // What bounds() reports; the default matches the full HD placement.
  Bounds reported{.x = 325, .y = 140, .w = 1270, .h = 800};

  void minimize() override { record("minimize"); }
  void maximize() override { record("maximize"); }
  void restore() override { record("restore"); }
  void destroy() override { record("destroy"); }
  Bounds bounds() override {
    record("bounds");
    return reported;
  }
  void move(int64_t x, int64_t y) override {
    record("move " + std::to_string(x) + " " + std::to_string(y));
  }
  void resize(int64_t w, int64_t h) override {
    record("resize " + std::to_string(w) + " " + std::to_string(h));
  }
  std::optional<std::string> open_dialog(const FileDialog&) override { return std::nullopt; }
  std::optional<std::string> save_dialog(const FileDialog&) override { return std::nullopt; }
  bool confirm_replace(const std::string&) override { return false; }
  void page_shown() override { record("page_shown"); }

 private:
  void record(const std::string& call) {
    // This is a prefix match, so failing set to "move" fails every move whatever its numbers; a
    // failed call is not logged.
    if (!failing.empty() && call.starts_with(failing)) throw std::runtime_error(call + " failed");
    calls.push_back(call);
  }
};

// Carries the JSON content type; a body with any other type is refused with 415.
Request json_request(const std::string& body) {
  return Request("POST", "application/json", body);
}
Request empty_request() {
  return Request("POST", "", "");
}

const Json OK = Json::parse(R"({"ok":true})");

struct SetBoundsCase {
  std::string body;
  std::vector<std::string> calls;  // what the window was asked to do, in order
  bool fails;
  bool maximized_after;  // the flag starts true
};

TEST(SetBounds, MovesThenResizesWithDefaultsAndLowerBounds) {
  const std::vector<SetBoundsCase> cases = {
      {R"({"x":-200,"y":-10,"w":900.7,"h":600})", {"move -50 0", "resize 900 600"}, false, false},
      {R"({"x":100})", {"move 100 0", "resize 1270 800"}, false, false},
      {R"({"x":-49,"y":5000,"w":10,"h":-3})", {"move -49 5000", "resize 10 -3"}, false, false},
      {R"({"x":" 12 ","y":true,"w":"1300","h":801.9})",
       {"move 12 1", "resize 1300 801"},
       false,
       false},
      {R"({"other":1})", {"move 0 0", "resize 1270 800"}, false, false},
      {R"({})", {}, false, true},
      {R"(null)", {}, false, true},
      // A bad size comes after the move: the window has moved, the flag stays.
      {R"({"w":"word"})", {"move 0 0"}, true, true},
      // A bad position leaves the window untouched.
      {R"({"x":null,"w":900})", {}, true, true},
      {R"({"y":"1.5"})", {}, true, true},
      {R"([1,2])", {}, true, true},
  };
  // Each case gets a fresh window and service, with the flag set so the case shows whether it was
  // cleared.
  for (const SetBoundsCase& c : cases) {
    RecordingWindow window;
    Service service;
    service.main_window = &window;
    service.maximized = true;
    Request request = json_request(c.body);
    if (c.fails) {
      EXPECT_THROW(api_win_set_bounds(service, request), std::invalid_argument) << c.body;
    } else {
      EXPECT_EQ(api_win_set_bounds(service, request), OK) << c.body;
    }
    EXPECT_EQ(window.calls, c.calls) << c.body;
    EXPECT_EQ(service.maximized, c.maximized_after) << c.body;
  }
}

// Without a window the field values go unchecked, yet the content type still is.
TEST(SetBounds, WithoutWindowDoesNothingButStillReadsTheBody) {
  Service service;
  Request bad_field = json_request(R"({"x":"word"})");
  EXPECT_EQ(api_win_set_bounds(service, bad_field), OK);

  Request not_json = Request("POST", "text/plain", R"({"x":1})");
  try {
    api_win_set_bounds(service, not_json);
    ADD_FAILURE() << "a body without the JSON content type was accepted";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.status, 415);
  }
}

// The toggles run maximize, restore, maximize; the set-bounds call then clears the flag, so the
// next toggle maximizes again instead of restoring.
TEST(ToggleMaximize, AlternatesWithTheFlagWhichSetBoundsClears) {
  RecordingWindow window;
  Service service;
  service.main_window = &window;
  Request request = empty_request();

  EXPECT_EQ(api_win_toggle_maximize(service, request), OK);
  EXPECT_TRUE(service.maximized);
  api_win_toggle_maximize(service, request);
  EXPECT_FALSE(service.maximized);
  api_win_toggle_maximize(service, request);
  Request bounds = json_request(R"({"x":1})");
  api_win_set_bounds(service, bounds);
  api_win_toggle_maximize(service, request);

  EXPECT_EQ(window.calls, (std::vector<std::string>{"maximize", "restore", "maximize", "move 1 0",
                                                    "resize 1270 800", "maximize"}));
  EXPECT_TRUE(service.maximized);
}

// The flag changes only after the window operation succeeds.
TEST(ToggleMaximize, FailingOperationLeavesTheFlag) {
  for (const bool maximized : {false, true}) {
    RecordingWindow window;
    window.failing = maximized ? "restore" : "maximize";
    Service service;
    service.main_window = &window;
    service.maximized = maximized;
    Request request = empty_request();
    EXPECT_THROW(api_win_toggle_maximize(service, request), std::runtime_error);
    EXPECT_EQ(service.maximized, maximized);
  }
}

// Neither call needs a window; toggling without one leaves the flag as it was.
TEST(WindowEndpoints, WithoutWindowAnswerOkAndKeepTheFlag) {
  Service service;
  service.maximized = true;
  Request request = empty_request();
  EXPECT_EQ(api_win_minimize(service, request), OK);
  EXPECT_EQ(api_win_toggle_maximize(service, request), OK);
  EXPECT_TRUE(service.maximized);
}

TEST(Minimize, MinimizesWithoutTouchingTheFlag) {
  RecordingWindow window;
  Service service;
  service.main_window = &window;
  service.maximized = true;
  Request request = empty_request();
  EXPECT_EQ(api_win_minimize(service, request), OK);
  EXPECT_EQ(window.calls, std::vector<std::string>{"minimize"});
  EXPECT_TRUE(service.maximized);
}

// Without a window the reply is the start size at 0, 0; with one, its bounds are passed on as
// reported, even where set_bounds would have raised them.
TEST(GetBounds, ReportsTheWindowOrTheStartSize) {
  Service service;
  Request request = empty_request();
  EXPECT_EQ(api_win_get_bounds(service, request).dump(), R"({"x":0,"y":0,"w":1270,"h":800})");

  RecordingWindow window;
  window.reported = {.x = -50, .y = 0, .w = 900, .h = 600};
  service.main_window = &window;
  EXPECT_EQ(api_win_get_bounds(service, request).dump(), R"({"x":-50,"y":0,"w":900,"h":600})");
}

// Without a window the reply is the usual 1270 by 800; with one, it is whatever the window's
// minimum_size answers.
TEST(MinSize, ReportsTheWindowsSmallestSizeOrTheUsualOne) {
  Service service;
  Request request = Request("GET", "", "");
  EXPECT_EQ(api_win_min_size(service, request).dump(), R"({"w":1270,"h":800})");

  // A window fitted to a laptop's work area below its task bar.
  class FittedWindow : public RecordingWindow {
    WindowSize minimum_size() override { return {.w = 1270, .h = 728}; }
  } window;
  service.main_window = &window;
  EXPECT_EQ(api_win_min_size(service, request).dump(), R"({"w":1270,"h":728})");
}

// Only a positive finite number is kept, and an integer is written back with '.0'; a string, zero,
// a negative, Infinity, a missing field or an array keep nothing. The window's page_shown runs
// whatever the body.
TEST(PageShown, DropsTheCoverWhateverTheBodyAndKeepsTheFirstUsableTime) {
  struct Case {
    std::string body;
    std::string kept;  // what GET answers after it
  };
  const std::vector<Case> cases = {
      {R"({"painted_at":1765987200123.5})", R"({"painted_at":1765987200123.5})"},
      {R"({"painted_at":1765987200123})", R"({"painted_at":1765987200123.0})"},
      {R"({"painted_at":"1765987200123"})", R"({"painted_at":null})"},
      {R"({"painted_at":0})", R"({"painted_at":null})"},
      {R"({"painted_at":-5})", R"({"painted_at":null})"},
      {R"({"painted_at":Infinity})", R"({"painted_at":null})"},
      {R"({})", R"({"painted_at":null})"},
      {R"([1765987200123])", R"({"painted_at":null})"},
  };
  for (const Case& c : cases) {
    RecordingWindow window;
    Service service;
    service.main_window = &window;
    Request shown = json_request(c.body);
    EXPECT_EQ(api_win_page_shown(service, shown), OK) << c.body;
    EXPECT_EQ(window.calls, std::vector<std::string>{"page_shown"}) << c.body;
    Request read("GET", "", "");
    // A GET on the same endpoint returns the kept time as wire text, with its line feed.
    EXPECT_EQ(to_wire_text(api_win_page_shown(service, read)), c.kept + "\n") << c.body;
  }
}

// GET reads null before any report, and the second report does not replace the first.
TEST(PageShown, KeepsTheFirstReportAndWorksWithoutWindow) {
  Service service;
  Request read("GET", "", "");
  EXPECT_EQ(to_wire_text(api_win_page_shown(service, read)), "{\"painted_at\":null}\n");
  for (const char* body : {R"({"painted_at":1000.5})", R"({"painted_at":2000.5})"}) {
    Request shown = json_request(body);
    EXPECT_EQ(api_win_page_shown(service, shown), OK);
  }
  EXPECT_EQ(to_wire_text(api_win_page_shown(service, read)), "{\"painted_at\":1000.5}\n");
}

// A window whose title bar the window system draws, as Edge's on Windows.
class SystemFramedWindow : public RecordingWindow {
 public:
  bool has_system_title_bar() const override { return true; }
};

// The answer is false without a window, and false for a window that draws no system title bar.
TEST(Frame, TellsWhetherThePageDrawsTheTitleBar) {
  Service service;
  Request request = Request("GET", "", "");
  EXPECT_EQ(api_win_frame(service, request).dump(), R"({"system_title_bar":false})");
  RecordingWindow frameless;
  service.main_window = &frameless;
  EXPECT_EQ(api_win_frame(service, request).dump(), R"({"system_title_bar":false})");
  SystemFramedWindow framed;
  service.main_window = &framed;
  EXPECT_EQ(api_win_frame(service, request).dump(), R"({"system_title_bar":true})");
}

// Close ends the whole process, so each case runs in a child process. The
// frame runs a reply's after-sent action once the reply is written; the cases
// run it as the frame does.
class Close : public ::testing::Test {
 protected:
  // The threadsafe style runs each child from a fresh start of the test program, which suits the
  // threads these cases start.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Answers a close as the frame does: the reply's text, then its action.
std::string close_and_send(Service& service) {
  Request request = empty_request();
  Reply reply = api_win_close(service, request);
  const std::function<void()> after_sent = reply.after_sent_action();
  std::string text = std::move(reply).wire_text();
  // Printing the sent text to stderr lets EXPECT_EXIT match it, which proves the reply was written
  // before the process ended.
  std::fprintf(stderr, "sent %s", text.c_str());
  if (after_sent) after_sent();
  return text;
}

TEST_F(Close, EndsTheProcessWithStatusZeroOnceTheReplyIsSentAlsoWithoutWindow) {
  // The sleep is never meant to finish: the after-sent action must end the process before it does,
  // since a child that returns normally fails the death test.
  EXPECT_EXIT(
      {
        Service service;
        close_and_send(service);
        std::this_thread::sleep_for(10s);
      },
      ::testing::ExitedWithCode(0), "sent \\{\"ok\":true\\}");
}

// This runs in the test's own process: the recording window's destroy only logs, so nothing ends
// the process here.
TEST_F(Close, ClosesTheWindowOnlyOnceTheReplyIsSent) {
  RecordingWindow window;
  Service service;
  service.main_window = &window;
  Request request = empty_request();
  Reply reply = api_win_close(service, request);
  const std::function<void()> after_sent = reply.after_sent_action();
  EXPECT_EQ(std::move(reply).wire_text(), "{\"ok\":true}\n");
  // Before the action runs the window is untouched, so the reply is out before the window closes.
  EXPECT_TRUE(window.calls.empty());
  // The window's own thread ends the process once the window has closed.
  after_sent();
  EXPECT_EQ(window.calls, std::vector<std::string>{"destroy"});
}

// A throwing destroy still ends the process with status 0 after the reply.
TEST_F(Close, EndsTheProcessWhenTheWindowCannotBeClosed) {
  EXPECT_EXIT(
      {
        RecordingWindow window;
        window.failing = "destroy";
        Service service;
        service.main_window = &window;
        close_and_send(service);
        std::this_thread::sleep_for(10s);
      },
      ::testing::ExitedWithCode(0), "sent");
}

// The writer takes state_lock first and holds it for 150 ms; the expected stderr shows that the
// close waited for the write before exiting.
TEST_F(Close, LetsARunningStateWriteFinish) {
  EXPECT_EXIT(
      {
        Service service;
        std::thread writer([&service] {
          std::lock_guard lock(service.state_lock);
          std::this_thread::sleep_for(150ms);
          std::fprintf(stderr, "write finished\n");
        });
        std::this_thread::sleep_for(20ms);  // the writer holds the lock first
        close_and_send(service);
        writer.join();
        std::this_thread::sleep_for(10s);
      },
      ::testing::ExitedWithCode(0), "write finished");
}

// The lock is never released, yet the process still exits 0, so the close waits for the lock only
// for a bounded time.
TEST_F(Close, DoesNotWaitForeverForAHeldStateLock) {
  EXPECT_EXIT(
      {
        Service service;
        service.state_lock.lock();  // as if a file dialog stayed open
        close_and_send(service);
        std::this_thread::sleep_for(10s);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace hakgeup
