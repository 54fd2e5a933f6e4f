// _ask_open_file and _ask_save_file: the window's own dialog first, zenity when
// there is no window or the window's dialog fails, a diagnostic line for each
// failure, and never a failure toward the caller.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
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
  // The path a dialog answers, with nullopt standing for cancel; it is read only when fails is
  // false.
  std::optional<std::string> path;
  bool fails = false;
  // False stands for no window at all: the tests then pass a null Window pointer.
  bool present = true;
};
const WindowAnswer NO_WINDOW{std::nullopt, false, false};

// A window whose dialogs give the answers in turn (the last one again once
// they run out) and whose question before a replace answers `replaces`.
class FakeWindow : public Window {
 public:
  // One answer serves every dialog, and no replace answers are given, so any replace question
  // throws.
  explicit FakeWindow(WindowAnswer answer) : answers_{std::move(answer)} {}
  FakeWindow(std::vector<WindowAnswer> answers, std::vector<bool> replaces)
      : answers_(std::move(answers)), replaces_(std::move(replaces)) {}
  void minimize() override {}
  void maximize() override {}
  void restore() override {}
  void destroy() override {}
  Bounds bounds() override { return {}; }
  void move(int64_t, int64_t) override {}
  void resize(int64_t, int64_t) override {}
  std::optional<std::string> open_dialog(const FileDialog& dialog) override {
    return answer(dialog);
  }
  std::optional<std::string> save_dialog(const FileDialog& dialog) override {
    return answer(dialog);
  }
  bool confirm_replace(const std::string& path) override {
    questions.push_back(path);
    // A question past the given answers throws out_of_range, so a case that asks more than it
    // planned fails loudly.
    return replaces_.at(questions.size() - 1);
  }
  std::vector<FileDialog> dialogs;     // every dialog shown, in turn
  std::vector<std::string> questions;  // every replace asked about

 private:
  std::optional<std::string> answer(const FileDialog& dialog) {
    dialogs.push_back(dialog);
    // Dialog n takes answer n, clamped to the last: with two answers the third dialog again gets
    // the second.
    const WindowAnswer& answer = answers_.at(std::min(dialogs.size(), answers_.size()) - 1);
    if (answer.fails) throw std::runtime_error("창 대화상자를 열 수 없습니다.");
    return answer.path;
  }
  std::vector<WindowAnswer> answers_;
  std::vector<bool> replaces_;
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
    // The folder name carries the process id and test name, so parallel runs and separate tests
    // never share stubs or call logs.
    bin_ = fs::temp_directory_path() /
           ("hakgeup-dialogs-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(bin_);
    fs::create_directories(bin_);
    // PATH then holds only this folder, which is why the stub calls grep and cat by absolute path.
    const char* path = ::getenv("PATH");
    old_path_ = path ? path : "";
    ::setenv("PATH", bin_.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", old_path_.c_str(), 1);
    fs::remove_all(bin_);
  }

  void install_zenity(const ZenityAnswer& answer) { install_zenity(std::vector{answer}); }

  // The n-th call gets the n-th answer, or the last one once they run out.
  void install_zenity(const std::vector<ZenityAnswer>& answers) {
    // Each install starts a fresh call log, so zenity_calls counts only the calls that follow.
    fs::remove(bin_ / "calls");
    fs::remove(bin_ / "zenity");
    // With no stub on PATH, the code under test cannot start zenity at all.
    if (!answers.front().installed) return;
    for (size_t n = 0; n < answers.size(); ++n) {
      // Answer and status files are numbered from 1, matching the call number the stub computes.
      std::ofstream(bin_ / ("answer" + std::to_string(n + 1)), std::ios::binary)
          << answers[n].output;
      std::ofstream(bin_ / ("status" + std::to_string(n + 1))) << answers[n].exit_status;
    }
    const fs::path stub = bin_ / "zenity";
    // The stub logs each argument on its own line and ends each call with a '--' line; counting
    // those lines gives the current call's number, and when no answer file has that number it
    // falls back to the last one. An argument holding a line feed therefore logs as several lines.
    std::ofstream(stub) << "#!/bin/sh\n"
                           "here=${0%/*}\n"
                           "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$here/calls\"; done\n"
                           "echo -- >> \"$here/calls\"\n"
                           "n=$(/bin/grep -c -- '^--$' \"$here/calls\")\n"
                           "[ -e \"$here/answer$n\" ] || n="
                        << answers.size()
                        << "\n"
                           "/bin/cat \"$here/answer$n\"\n"
                           "exit $(/bin/cat \"$here/status$n\")\n";
    // owner_all makes the stub executable for the test's user.
    fs::permissions(stub, fs::perms::owner_all);
  }

  // The arguments of every zenity call, one call per entry.
  std::vector<std::vector<std::string>> zenity_calls() const {
    // The log starts with one open entry; every '--' closes it and opens the next, so the trailing
    // empty entry is popped. With no log at all, the lone empty entry is popped and no calls are
    // returned.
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

// Every %s is replaced, since some expected texts hold two.
std::string with_kind(std::string text, const std::string& kind) {
  for (size_t at; (at = text.find("%s")) != std::string::npos;) text.replace(at, 2, kind);
  return text;
}

TEST_F(DialogTest, OpenFallsBackToZenityOnlyWhenTheWindowFails) {
  for (const DialogCase& c : DIALOG_CASES) {
    SCOPED_TRACE(c.what);
    install_zenity(c.zenity);
    FakeWindow window(c.window);
    // A null pointer sends the call straight to zenity.
    Window* main_window = c.window.present ? &window : nullptr;

    ::testing::internal::CaptureStdout();
    const std::optional<std::string> path = _ask_open_file(main_window, "명단 선택");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), with_kind(c.stdout_text, "Open"));
    EXPECT_EQ(path, c.expected);
    // Each case installs a fresh stub, so the log holds only this case's calls.
    EXPECT_EQ(zenity_calls().size(), c.zenity_called ? 1u : 0u);
  }
}

TEST_F(DialogTest, SaveFallsBackToZenityOnlyWhenTheWindowFails) {
  for (const DialogCase& c : DIALOG_CASES) {
    SCOPED_TRACE(c.what);
    install_zenity(c.zenity);
    FakeWindow window(c.window);
    Window* main_window = c.window.present ? &window : nullptr;

    ::testing::internal::CaptureStdout();
    const std::optional<std::string> path = _ask_save_file(main_window, "결과 저장", "결과.xlsx");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), with_kind(c.stdout_text, "Save"));
    EXPECT_EQ(path, c.expected);
    EXPECT_EQ(zenity_calls().size(), c.zenity_called ? 1u : 0u);
    // Whenever there is a window, its first dialog receives the title and the suggested file name.
    if (main_window) {
      EXPECT_EQ(window.dialogs.front().title, "결과 저장");
      EXPECT_EQ(window.dialogs.front().initial_file, "결과.xlsx");
    }
  }
}

// The title's shell characters reach zenity unchanged, which shows the arguments are passed
// without a shell. A filter '*.xlsx' becomes a bracket pattern that matches any letter case, open
// dialogs get the folder with a trailing slash, and save dialogs join the folder and the suggested
// name.
TEST_F(DialogTest, ZenityGetsTheTitleFiltersFolderAndNameAsSeparateArguments) {
  install_zenity({"/tmp/x.xlsx\n"});
  const std::string title = "제목; touch /tmp/x $(id) | cat";
  _ask_open_file(nullptr, title, {{"Excel Files", "*.xlsx"}, {"All Files", "*"}});
  _ask_save_file(nullptr, title, "반배정결과 '1'.xlsx");
  // Without a title or filters, the defaults appear in the expected list below.
  _ask_open_file(nullptr);
  _ask_save_file(nullptr);
  _ask_open_file(nullptr, "명단", {{"Excel Files", "*.xlsx"}}, "/home/t/2025 명단");
  _ask_save_file(nullptr, "저장", "결과.xlsx", ".xlsx", "/home/t/2025 명단");
  const std::vector<std::vector<std::string>> expected = {
      {"--file-selection", "--title=" + title, "--file-filter=Excel Files | *.[xX][lL][sS][xX]",
       "--file-filter=All Files | *"},
      {"--file-selection", "--save", "--title=" + title, "--filename=반배정결과 '1'.xlsx",
       "--file-filter=Excel Files | *.[xX][lL][sS][xX]"},
      {"--file-selection", "--title=엑셀 파일 선택",
       "--file-filter=Excel Files | *.[xX][lL][sS][xX]"},
      {"--file-selection", "--save", "--title=엑셀 파일 저장", "--filename=결과.xlsx",
       "--file-filter=Excel Files | *.[xX][lL][sS][xX]"},
      {"--file-selection", "--title=명단", "--filename=/home/t/2025 명단/",
       "--file-filter=Excel Files | *.[xX][lL][sS][xX]"},
      {"--file-selection", "--save", "--title=저장", "--filename=/home/t/2025 명단/결과.xlsx",
       "--file-filter=Excel Files | *.[xX][lL][sS][xX]"},
  };
  EXPECT_EQ(zenity_calls(), expected);
}

TEST_F(DialogTest, WindowDialogsGetTheTitleAndFolder) {
  FakeWindow window(WindowAnswer{"/home/t/명단.xlsx"});
  // Folder arguments reach the window's dialogs as given.
  _ask_open_file(&window, "명단 선택", {{"Excel Files", "*.xlsx"}}, "/home/t");
  _ask_save_file(&window, "결과 저장", "결과.xlsx", ".xlsx", "/home/t/문서");
  ASSERT_EQ(window.dialogs.size(), 2u);
  EXPECT_EQ(window.dialogs[0].title, "명단 선택");
  EXPECT_EQ(window.dialogs[0].folder, "/home/t");
  EXPECT_EQ(window.dialogs[1].title, "결과 저장");
  EXPECT_EQ(window.dialogs[1].folder, "/home/t/문서");
  EXPECT_EQ(window.dialogs[1].initial_file, "결과.xlsx");
}

// The default extension is added only when the last path component has none: in '/tmp/v1.2/결과' the
// dot belongs to a folder, so '.xlsx' is still added.
TEST_F(DialogTest, SaveNameWithoutExtensionGetsTheDefaultExtensionInBothDialogs) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/tmp/결과", "/tmp/결과.xlsx"},
      {"/tmp/결과.xlsx", "/tmp/결과.xlsx"},
      {"/tmp/결과.old", "/tmp/결과.old"},
      {"/tmp/v1.2/결과", "/tmp/v1.2/결과.xlsx"},
  };
  for (const auto& [answer, expected] : cases) {
    SCOPED_TRACE(answer);
    // The same answer goes first through zenity and then through the window, and both must give
    // the same result.
    install_zenity({answer + "\n"});
    EXPECT_EQ(_ask_save_file(nullptr), expected);
    FakeWindow window(WindowAnswer{answer});
    EXPECT_EQ(_ask_save_file(&window), expected);
  }
  install_zenity({"/tmp/결과\n"});
  // The fourth argument replaces the default extension.
  EXPECT_EQ(_ask_save_file(nullptr, "저장", "a.xlsx", ".xlsm"), "/tmp/결과.xlsm");
  // The open dialog never adds an extension.
  EXPECT_EQ(_ask_open_file(nullptr), "/tmp/결과");
}

// A name typed without the extension names a file the dialog did not see: the
// user is asked before it is replaced, and a "no" shows the dialog again there.
TEST_F(DialogTest, AsksBeforeReplacingAndShowsTheDialogAgainOnNo) {
  // The typed name lacks the extension; once '.xlsx' is added it names this existing file, which
  // the dialog itself never saw.
  const fs::path existing = bin_ / "결과.xlsx";
  std::ofstream(existing) << "지난 결과";
  const std::string typed = (bin_ / "결과").string();
  const std::string other = (bin_ / "새 결과.xlsx").string();

  struct Case {
    const char* what;
    std::vector<WindowAnswer> dialogs;
    std::vector<bool> replaces;
    std::optional<std::string> expected;
    size_t questions;
  };
  const std::vector<Case> cases = {
      {"yes replaces", {{typed}}, {true}, existing.string(), 1},
      {"no, then another name", {{typed}, {other}}, {false}, other, 1},
      {"no, then cancel", {{typed}, {std::nullopt}}, {false}, std::nullopt, 1},
      {"no, then the same name and yes", {{typed}, {typed}}, {false, true}, existing.string(), 2},
      {"a new name is not asked about", {{other}}, {}, other, 0},
  };
  // Each case uses a new fake window, while the existing file stays in place across cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeWindow window(c.dialogs, c.replaces);
    EXPECT_EQ(_ask_save_file(&window, "결과 저장", "반배정결과.xlsx", ".xlsx", "/home/t"),
              c.expected);
    EXPECT_EQ(window.questions.size(), c.questions);
    for (const std::string& question : window.questions) EXPECT_EQ(question, existing.string());
    // A dialog shown again after a no opens in the typed path's folder with the completed name,
    // not in the caller's folder with the caller's name.
    if (window.dialogs.size() > 1) {
      EXPECT_EQ(window.dialogs[1].folder, bin_.string());
      EXPECT_EQ(window.dialogs[1].initial_file, "결과.xlsx");
    }
  }

  // zenity: the question is zenity's own, in plain text; "no" is status 1.
  install_zenity({{typed + "\n"}, {"", 1}, {other + "\n"}});
  // There are three zenity calls: the selection answers the typed name, the question exits 1 for
  // no, and the second selection answers another name.
  EXPECT_EQ(_ask_save_file(nullptr, "결과 저장"), other);
  const std::vector<std::vector<std::string>> calls = zenity_calls();
  ASSERT_EQ(calls.size(), 3u);
  // The stub logs one line per line of an argument: the question has two.
  EXPECT_EQ(calls[1],
            (std::vector<std::string>{"--question", "--no-markup", "--title=결과 저장",
                                      "--text='결과.xlsx' 파일이 이미 있습니다. 바꿀까요?",
                                      "바꾸면 원래 파일의 내용은 사라집니다.", "--ok-label=바꾸기",
                                      "--cancel-label=취소"}));
  // The repeated selection is given the completed existing path as its starting name.
  EXPECT_EQ(calls[2][3], "--filename=" + existing.string());
}

// When the window's question throws, the diagnostic is printed and zenity asks instead; its no
// leads to the file dialog being shown again through zenity, whose cancel gives no result, so the
// window's dialog is used only once.
TEST_F(DialogTest, QuestionFallsBackToZenityWhenTheWindowCannotAsk) {
  const fs::path existing = bin_ / "결과.xlsx";
  std::ofstream(existing) << "지난 결과";
  // The window's dialog answers, its question fails: zenity asks, and from
  // then on shows the dialog too.
  class NoQuestionWindow : public FakeWindow {
   public:
    using FakeWindow::FakeWindow;
    bool confirm_replace(const std::string&) override {
      throw std::runtime_error("질문 창을 열 수 없습니다.");
    }
  } window(WindowAnswer{(bin_ / "결과").string()});
  // Both zenity calls exit 1: no to the question, then cancel.
  install_zenity({{"", 1}, {"", 1}});
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(_ask_save_file(&window, "결과 저장"), std::nullopt);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "[Window Save Dialog Error] 질문 창을 열 수 없습니다.\n");
  const std::vector<std::vector<std::string>> calls = zenity_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0][0], "--question");
  EXPECT_EQ(calls[1][0], "--file-selection");
  EXPECT_EQ(window.dialogs.size(), 1u);
}

}  // namespace
}  // namespace hakgeup
