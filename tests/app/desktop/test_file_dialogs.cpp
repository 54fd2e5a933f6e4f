// _ask_open_file and _ask_save_file: the window's own dialog first, zenity when
// there is no window or the window's dialog fails, a diagnostic line for each
// failure, and never a failure toward the caller.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/desktop/file_dialogs.hpp"

namespace hakgeup {
namespace {

namespace fs = std::filesystem;

// What a fake window's dialog does: answer a path, answer nothing (cancel), or fail.
struct WindowAnswer {
  std::optional<std::string> path;
  bool fails = false;
  bool present = true;
};
const WindowAnswer NO_WINDOW{std::nullopt, false, false};

class FakeWindow : public Window {
 public:
  explicit FakeWindow(WindowAnswer answer) : answer_(std::move(answer)) {}
  void minimize() override {}
  void maximize() override {}
  void restore() override {}
  void destroy() override {}
  Bounds bounds() override { return {}; }
  void move(int64_t, int64_t) override {}
  void resize(int64_t, int64_t) override {}
  std::optional<std::string> open_dialog() override { return answer(); }
  std::optional<std::string> save_dialog(const std::string& initial_file) override {
    save_initial_file = initial_file;
    return answer();
  }
  std::string save_initial_file;

 private:
  std::optional<std::string> answer() {
    if (answer_.fails) throw std::runtime_error("창 대화상자를 열 수 없습니다.");
    return answer_.path;
  }
  WindowAnswer answer_;
};

// What the stub zenity does: print `output` and end with `exit_status`; or,
// with `installed` false, there is no zenity on PATH at all.
struct ZenityAnswer {
  std::string output;
  int exit_status = 0;
  bool installed = true;
};

// Puts a folder holding only the stub zenity (or nothing) in place of PATH.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bin_ = fs::temp_directory_path() /
           ("hakgeup-dialogs-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(bin_);
    fs::create_directories(bin_);
    const char* path = ::getenv("PATH");
    old_path_ = path ? path : "";
    ::setenv("PATH", bin_.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", old_path_.c_str(), 1);
    fs::remove_all(bin_);
  }

  void install_zenity(const ZenityAnswer& answer) {
    if (!answer.installed) return;
    std::ofstream(bin_ / "answer", std::ios::binary) << answer.output;
    const fs::path stub = bin_ / "zenity";
    std::ofstream(stub) << "#!/bin/sh\n"
                           "here=${0%/*}\n"
                           "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$here/calls\"; done\n"
                           "echo -- >> \"$here/calls\"\n"
                           "/bin/cat \"$here/answer\"\n"
                           "exit "
                        << answer.exit_status << "\n";
    fs::permissions(stub, fs::perms::owner_all);
  }

  // The arguments of every zenity call, one call per entry.
  std::vector<std::vector<std::string>> zenity_calls() const {
    std::vector<std::vector<std::string>> calls(1);
    std::ifstream log(bin_ / "calls");
    for (std::string line; std::getline(log, line);) {
      if (line == "--") {
        calls.emplace_back();
      } else {
        calls.back().push_back(line);
      }
    }
    calls.pop_back();
    return calls;
  }

  fs::path bin_;
  std::string old_path_;
};

struct DialogCase {
  const char* what;
  WindowAnswer window;
  ZenityAnswer zenity;
  std::optional<std::string> expected;
  bool zenity_called;
  const char* stdout_text;  // %s stands for the dialog's kind, "Open" or "Save"
};

const std::vector<DialogCase> DIALOG_CASES = {
    {"window answers a path", {"/home/t/명단.xlsx"}, {}, "/home/t/명단.xlsx", false, ""},
    {"window cancelled", {std::nullopt}, {}, std::nullopt, false, ""},
    {"window answers an empty path", {""}, {}, std::nullopt, false, ""},
    {"no window: zenity answers", NO_WINDOW, {"/tmp/a b.xlsx\n"}, "/tmp/a b.xlsx", true, ""},
    {"no window: zenity cancelled", NO_WINDOW, {"", 1}, std::nullopt, true, ""},
    {"no window: zenity answers nothing", NO_WINDOW, {"\n"}, std::nullopt, true, ""},
    {"window fails: zenity answers",
     {std::nullopt, true},
     {"/tmp/x.xlsx\n"},
     "/tmp/x.xlsx",
     true,
     "[Window %s Dialog Error] 창 대화상자를 열 수 없습니다.\n"},
    {"window fails: zenity cancelled",
     {std::nullopt, true},
     {"", 1},
     std::nullopt,
     true,
     "[Window %s Dialog Error] 창 대화상자를 열 수 없습니다.\n"},
    {"window fails: zenity fails",
     {std::nullopt, true},
     {"", 5},
     std::nullopt,
     true,
     "[Window %s Dialog Error] 창 대화상자를 열 수 없습니다.\n"
     "[%s Dialog Error] zenity가 상태 5(으)로 끝났습니다.\n"},
    {"window fails: no zenity",
     {std::nullopt, true},
     {"", 0, false},
     std::nullopt,
     false,
     "[Window %s Dialog Error] 창 대화상자를 열 수 없습니다.\n"
     "[%s Dialog Error] zenity 프로그램을 실행할 수 없습니다: No such file or directory\n"},
};

std::string with_kind(std::string text, const std::string& kind) {
  for (size_t at; (at = text.find("%s")) != std::string::npos;) text.replace(at, 2, kind);
  return text;
}

TEST_F(DialogTest, OpenFallsBackToZenityOnlyWhenTheWindowFails) {
  for (const DialogCase& c : DIALOG_CASES) {
    SCOPED_TRACE(c.what);
    fs::remove(bin_ / "calls");
    fs::remove(bin_ / "zenity");
    install_zenity(c.zenity);
    FakeWindow window(c.window);
    Window* main_window = c.window.present ? &window : nullptr;

    ::testing::internal::CaptureStdout();
    const std::optional<std::string> path = _ask_open_file(main_window, "명단 선택");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), with_kind(c.stdout_text, "Open"));
    EXPECT_EQ(path, c.expected);
    EXPECT_EQ(zenity_calls().size(), c.zenity_called ? 1u : 0u);
  }
}

TEST_F(DialogTest, SaveFallsBackToZenityOnlyWhenTheWindowFails) {
  for (const DialogCase& c : DIALOG_CASES) {
    SCOPED_TRACE(c.what);
    fs::remove(bin_ / "calls");
    fs::remove(bin_ / "zenity");
    install_zenity(c.zenity);
    FakeWindow window(c.window);
    Window* main_window = c.window.present ? &window : nullptr;

    ::testing::internal::CaptureStdout();
    const std::optional<std::string> path = _ask_save_file(main_window, "결과 저장", "결과.xlsx");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), with_kind(c.stdout_text, "Save"));
    EXPECT_EQ(path, c.expected);
    EXPECT_EQ(zenity_calls().size(), c.zenity_called ? 1u : 0u);
    if (main_window) {
      EXPECT_EQ(window.save_initial_file, "결과.xlsx");
    }
  }
}

TEST_F(DialogTest, ZenityGetsTheTitleFiltersAndNameAsSeparateArguments) {
  install_zenity({"/tmp/x.xlsx\n"});
  const std::string title = "제목; touch /tmp/x $(id) | cat";
  _ask_open_file(nullptr, title, {{"Excel Files", "*.xlsx"}, {"All Files", "*"}});
  _ask_save_file(nullptr, title, "반배정결과 '1'.xlsx");
  _ask_open_file(nullptr);
  _ask_save_file(nullptr);
  const std::vector<std::vector<std::string>> expected = {
      {"--file-selection", "--title=" + title, "--file-filter=Excel Files | *.xlsx",
       "--file-filter=All Files | *"},
      {"--file-selection", "--save", "--title=" + title, "--filename=반배정결과 '1'.xlsx",
       "--file-filter=Excel Files | *.xlsx"},
      {"--file-selection", "--title=엑셀 파일 선택", "--file-filter=Excel Files | *.xlsx"},
      {"--file-selection", "--save", "--title=엑셀 파일 저장", "--filename=결과.xlsx",
       "--file-filter=Excel Files | *.xlsx"},
  };
  EXPECT_EQ(zenity_calls(), expected);
}

TEST_F(DialogTest, ZenitySaveNameWithoutExtensionGetsTheDefaultExtension) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/tmp/결과\n", "/tmp/결과.xlsx"},
      {"/tmp/결과.xlsx\n", "/tmp/결과.xlsx"},
      {"/tmp/결과.old\n", "/tmp/결과.old"},
      {"/tmp/v1.2/결과\n", "/tmp/v1.2/결과.xlsx"},
  };
  for (const auto& [answer, expected] : cases) {
    SCOPED_TRACE(answer);
    install_zenity({answer});
    EXPECT_EQ(_ask_save_file(nullptr), expected);
  }
  install_zenity({"/tmp/결과\n"});
  EXPECT_EQ(_ask_save_file(nullptr, "저장", "a.xlsx", ".xlsm"), "/tmp/결과.xlsm");
  // The open dialog never adds an extension.
  EXPECT_EQ(_ask_open_file(nullptr), "/tmp/결과");
}

}  // namespace
}  // namespace hakgeup
