// Where the file dialogs open: the roster's folder, the documents folder as
// the desktop names it, the home folder.
#include "app/desktop/dialog_folder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_folder.hpp"

namespace hakgeup {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::write_text;

// HOME and XDG_CONFIG_HOME point into a scratch folder while a test runs.
class DialogFolder : public ::testing::Test {
 protected:
  // Both variables are saved, including whether each was unset, so TearDown can put them back
  // exactly; the .config folder lets tests write a user-dirs.dirs there.
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* value = ::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    home_ = scratch_.path() / "home";
    fs::create_directories(home_ / ".config");
    ::setenv("HOME", home_.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

  ScratchFolder scratch_;
  fs::path home_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The steps build on each other: a roster whose folder exists wins; a vanished folder falls back
// to Documents when it exists, else home; a user-dirs entry naming an existing folder beats the
// usual name.
TEST_F(DialogFolder, PrefersTheRostersFolderThenDocumentsThenHome) {
  const fs::path rosters = scratch_.path() / "2025 명단";
  fs::create_directories(rosters);
  const std::string roster = (rosters / "명단.xlsx").string();
  const std::string gone = (scratch_.path() / "지운 폴더" / "명단.xlsx").string();

  EXPECT_EQ(dialog_folder(roster), rosters.string());
  // The deleted folder is never created, so its path cannot be offered.
  EXPECT_EQ(dialog_folder(gone), home_.string());
  EXPECT_EQ(dialog_folder(std::nullopt), home_.string());

  fs::create_directories(home_ / "Documents");
  EXPECT_EQ(dialog_folder(gone), (home_ / "Documents").string());

  fs::create_directories(home_ / "문서");
  write_text(home_ / ".config/user-dirs.dirs",
             "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/바탕화면\"\n"
             "XDG_DOCUMENTS_DIR=\"$HOME/문서\"\n");
  EXPECT_EQ(dialog_folder(std::nullopt), (home_ / "문서").string());
  EXPECT_EQ(dialog_folder(roster), rosters.string());

  ::unsetenv("HOME");
  // With HOME unset and the roster's folder gone there is nothing left to offer, so the answer is
  // empty.
  EXPECT_EQ(dialog_folder(gone), "");
}

// XDG_CONFIG_HOME moves where user-dirs.dirs is read from; only a quoted XDG_DOCUMENTS_DIR value
// naming an existing folder counts.
TEST_F(DialogFolder, DocumentsFolderFromUserDirsOrTheUsualName) {
  const fs::path config = scratch_.path() / "config";
  fs::create_directories(config);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const fs::path elsewhere = scratch_.path() / "학교 문서";
  fs::create_directories(elsewhere);
  struct Case {
    std::string line;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"XDG_DOCUMENTS_DIR=\"" + elsewhere.string() + "\"", elsewhere.string()},
      {"XDG_DOCUMENTS_DIR=\"$HOME/없는 폴더\"", ""},
      {"XDG_DOCUMENTS_DIR=$HOME/따옴표 없음", ""},
      {"XDG_DOWNLOAD_DIR=\"" + elsewhere.string() + "\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case rewrites the file whole, so earlier lines never carry over.
    write_text(config / "user-dirs.dirs", c.line + "\n");
    EXPECT_EQ(documents_folder(), c.expected);
  }
  fs::create_directories(home_ / "Documents");
  write_text(config / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/없는 폴더\"\n");
  // An entry naming a missing folder is passed over, and the usual Documents name under home is
  // used when it exists.
  EXPECT_EQ(documents_folder(), (home_ / "Documents").string());
}

}  // namespace
}  // namespace hakgeup
