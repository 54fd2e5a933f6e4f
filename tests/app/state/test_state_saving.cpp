// How the working state meets its files when a save fails or the process
// ends between two writes. The deletion of the assignment cache is observed by
// wrapping unlink: this test program defines it, notes what the student cache
// holds at that moment, and passes the call on to the C library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/state/persistence.hpp"
#include "support/scratch_folder.hpp"

namespace {

// What the student cache held when the assignment cache was first deleted.
std::optional<std::string>* student_cache_at_unlink = nullptr;

}  // namespace

extern "C" int unlink(const char* path) noexcept {
  if (student_cache_at_unlink && !*student_cache_at_unlink &&
      std::string(path) == hakgeup::CONFIG_ASSIGN) {
    *student_cache_at_unlink = hakgeup::testing::read_text(hakgeup::CONFIG_STUDENT);
  }
  static auto* real = reinterpret_cast<int (*)(const char*)>(::dlsym(RTLD_NEXT, "unlink"));
  return real(path);
}

namespace hakgeup {
namespace {

using testing::read_text;
using testing::ScratchFolder;

Record student(int ban, const std::string& name) {
  return std::make_shared<const Json>(
      Json{{"반", ban}, {"번호", 1}, {"이름", name}, {"성별", "여"}, {"성적", 80}});
}

State assigned(const std::string& path, const Record& only) {
  State state;
  state.restore_roster({path, {only}});
  state.restore_assignment({1, {{only}}, {}});
  return state;
}

// The assignment cache goes before the student cache takes another roster:
// a kill between the two writes leaves the old roster without its classes,
// never the new roster with the old classes.
TEST(SaveOrder, AnAssignmentCacheIsGoneBeforeAnotherRosterIsWritten) {
  ScratchFolder folder;
  ASSERT_EQ(save_configs(assigned("old.xlsx", student(1, "가"))), std::nullopt);
  const std::string old_roster = read_text(CONFIG_STUDENT);
  std::optional<std::string> seen;
  student_cache_at_unlink = &seen;

  // A new roster, which ends the assignment.
  State loaded = assigned("old.xlsx", student(1, "가"));
  loaded.replace_roster("new.xlsx", {student(2, "나")});
  EXPECT_EQ(seen, old_roster);
  EXPECT_FALSE(std::filesystem::exists(CONFIG_ASSIGN));

  // A new roster with classes of its own.
  ASSERT_EQ(save_configs(assigned("old.xlsx", student(1, "가"))), std::nullopt);
  seen.reset();
  EXPECT_EQ(save_configs(assigned("new.xlsx", student(2, "나"))), std::nullopt);
  EXPECT_EQ(seen, old_roster);
  EXPECT_NE(read_text(CONFIG_ASSIGN).find("나"), std::string::npos);

  // The same roster leaves the assignment cache where it is.
  seen.reset();
  EXPECT_EQ(save_configs(assigned("new.xlsx", student(2, "나"))), std::nullopt);
  EXPECT_EQ(seen, std::nullopt);
  student_cache_at_unlink = nullptr;
}

// A change whose save failed stays in memory, and no reload takes it back
// until a later save succeeds.
TEST(StateSaving, AFailedSaveKeepsTheChangeAndHoldsOffReloads) {
  ScratchFolder folder;
  State state = assigned("명단.xlsx", student(1, "가"));
  state.replace_group_list(GroupListKind::separation, Json::array());
  ASSERT_EQ(state.save_error(), std::nullopt);
  std::filesystem::remove(CONFIG_JOIN);
  std::filesystem::create_directory(CONFIG_JOIN);  // no file can replace it

  const Json entries = Json::array({Json{{"그룹", 1}, {"이름", "가"}}});
  ::testing::internal::CaptureStdout();
  state.replace_group_list(GroupListKind::separation, entries);
  ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(state.save_error());
  EXPECT_NE(state.save_error()->find("같은 이름의 폴더가 있습니다"), std::string::npos);

  testing::write_text(CONFIG_SEP, "[]");  // what another program might leave
  state.reload();
  EXPECT_EQ(state.sep_data(), entries);

  std::filesystem::remove(CONFIG_JOIN);
  state.replace_group_list(GroupListKind::join, Json::array());  // the next change saves all
  EXPECT_EQ(state.save_error(), std::nullopt);
  State restarted;
  load_configs(restarted);
  EXPECT_EQ(restarted.sep_data(), entries);
}

}  // namespace
}  // namespace hakgeup
