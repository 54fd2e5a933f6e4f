// Private, crash-safe replacement of whole files. The calls that make a
// replacement last through a power cut (fsync and rename) are observed by
// wrapping them: this test program defines both, records each call while a
// CallLog is alive, and passes it on to the C library.
#include "app/state/atomic_file.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_folder.hpp"

namespace {

std::vector<std::string>* recorded_calls = nullptr;

// What `fd` is open on, relative to the working directory ("." for itself).
std::string opened_name(int fd) {
  char target[PATH_MAX];
  const ssize_t size =
      ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
  const std::filesystem::path path(std::string(target, size > 0 ? size : 0));
  const std::filesystem::path relative = path.lexically_relative(std::filesystem::current_path());
  return relative.empty() ? path.string() : relative.string();
}

template <class Function>
Function* next_definition(const char* name) {
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
  if (recorded_calls) recorded_calls->push_back("fsync " + opened_name(fd));
  static auto* real = next_definition<int(int)>("fsync");
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  if (recorded_calls) recorded_calls->push_back(std::string("rename ") + from + " " + to);
  static auto* real = next_definition<int(const char*, const char*)>("rename");
  return real(from, to);
}

namespace hakgeup {
namespace {

using testing::read_text;
using testing::ScratchFolder;
using testing::write_text;

// Records the fsync and rename calls made during its life.
class CallLog {
 public:
  CallLog() { recorded_calls = &calls; }
  ~CallLog() { recorded_calls = nullptr; }
  std::vector<std::string> calls;
};

// The files of the working directory, hidden ones included, by name.
std::vector<std::string> folder_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t permissions(const char* path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path, &info), 0) << path;
  return info.st_mode & 07777;
}

// Sets the process's umask for the life of the object.
class Umask {
 public:
  explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
  ~Umask() { ::umask(previous_); }

 private:
  mode_t previous_;
};

void replace(const char* path, std::string_view text) {
  const std::string_view pieces[] = {text};
  replace_file(path, pieces);
}

void update(const char* path, std::string_view text) {
  const std::string_view pieces[] = {text};
  update_file(path, pieces);
}

// The text goes to a fresh temporary that is synced before the rename; the
// folder is synced after it, so the rename itself lasts.
TEST(ReplaceFile, SyncsTheTemporaryBeforeTheRenameAndTheFolderAfterIt) {
  ScratchFolder folder;
  CallLog log;
  replace("grades.json", "[1, 2]");
  ASSERT_EQ(log.calls.size(), 3u);
  const std::string temporary = log.calls[0].substr(std::string("fsync ").size());
  EXPECT_TRUE(temporary.starts_with(".grades.json.")) << temporary;
  EXPECT_EQ(log.calls[1], "rename " + temporary + " grades.json");
  EXPECT_EQ(log.calls[2], "fsync .");
  EXPECT_EQ(read_text("grades.json"), "[1, 2]");
  EXPECT_EQ(folder_names(), std::vector<std::string>{"grades.json"});
}

// Only the owner may read the file and its temporary, whatever the umask; a
// file of another mode is made private even when its bytes are already right.
TEST(ReplaceFile, WritesFilesThatOnlyTheirOwnerCanRead) {
  ScratchFolder folder;
  Umask open_to_all(0);
  replace("grades.json", "[]");
  EXPECT_EQ(permissions("grades.json"), 0600);

  write_text("shared.json", "[]");
  ::chmod("shared.json", 0644);
  update("shared.json", "[]");
  EXPECT_EQ(permissions("shared.json"), 0600);
  EXPECT_EQ(read_text("shared.json"), "[]");
}

// A file or a link planted under the names a temporary once had is neither
// written through nor replaced.
TEST(ReplaceFile, NeverWritesThroughAPlantedFileOrLink) {
  ScratchFolder folder;
  write_text("victim", "untouched");
  std::filesystem::create_symlink("victim", "grades.json.tmp");
  std::filesystem::create_symlink("victim", ".grades.json.tmp");
  write_text(".grades.json.AAAAAA", "planted");
  for (int i = 0; i < 20; ++i) replace("grades.json", "[" + std::to_string(i) + "]");
  EXPECT_EQ(read_text("grades.json"), "[19]");
  EXPECT_EQ(read_text("victim"), "untouched");
  EXPECT_EQ(read_text(".grades.json.AAAAAA"), "planted");
  EXPECT_EQ(folder_names(), (std::vector<std::string>{".grades.json.AAAAAA", ".grades.json.tmp",
                                                      "grades.json", "grades.json.tmp", "victim"}));
}

// A private file that already holds the bytes costs neither a write nor a sync.
TEST(UpdateFile, LeavesAnUnchangedPrivateFileAlone) {
  ScratchFolder folder;
  update("grades.json", "[1]");
  struct stat before {};
  ::stat("grades.json", &before);
  {
    CallLog log;
    update("grades.json", "[1]");
    EXPECT_TRUE(log.calls.empty());
  }
  struct stat after {};
  ::stat("grades.json", &after);
  EXPECT_EQ(after.st_ino, before.st_ino);

  CallLog log;
  update("grades.json", "[2]");
  EXPECT_EQ(log.calls.size(), 3u);
  EXPECT_EQ(read_text("grades.json"), "[2]");
}

TEST(RemoveFile, SyncsTheFolderAfterADeletion) {
  ScratchFolder folder;
  write_text("grades.json", "[]");
  CallLog log;
  remove_file("grades.json");
  EXPECT_FALSE(std::filesystem::exists("grades.json"));
  EXPECT_EQ(log.calls, std::vector<std::string>{"fsync ."});
  remove_file("grades.json");  // nothing there: nothing to sync, no failure
  EXPECT_EQ(log.calls.size(), 1u);
}

TEST(ReadWholeFile, RefusesAFileLargerThanTheCap) {
  ScratchFolder folder;
  write_text("grades.json", "[1,2]");
  EXPECT_EQ(read_whole_file("grades.json", 5), "[1,2]");
  EXPECT_EQ(read_whole_file("grades.json", 4), std::nullopt);
  EXPECT_EQ(read_whole_file("grades.json"), "[1,2]");
  EXPECT_EQ(read_whole_file("missing.json"), std::nullopt);
}

}  // namespace
}  // namespace hakgeup
