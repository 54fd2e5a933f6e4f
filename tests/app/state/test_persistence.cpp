#include "app/state/persistence.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "json/json_reader.hpp"
#include "json/json_writer.hpp"
#include "support/scratch_folder.hpp"

namespace hakgeup {
namespace {

using testing::read_text;
using testing::ScratchFolder;
using testing::write_text;

Record student(int ban, int bun, const std::string& name, Json score) {
  return std::make_shared<const Json>(
      Json{{"반", ban}, {"번호", bun}, {"이름", name}, {"성별", "남"}, {"성적", std::move(score)}});
}

Json to_json(const Classes& classes) {
  Json out = Json::array();
  for (const auto& list : classes) {
    Json items = Json::array();
    for (const auto& record : list) items.push_back(*record);
    out.push_back(std::move(items));
  }
  return out;
}

SnapshotPtr snapshot(Classes classes) {
  return std::make_shared<const Snapshot>(std::move(classes));
}

// A state with a roster, a separation group and an assignment of three
// classes with two undo steps, and `extra_history` after them.
State assigned_state(std::vector<SnapshotPtr> extra_history = {}) {
  const std::vector<Record> roster = {student(1, 1, "김철수", 95.0), student(1, 2, "이\n영희", 95),
                                      student(2, 1, "박\"민\\수", 70.5)};
  const Classes classes = {{roster[0]}, {roster[1], roster[2]}, {}};
  std::vector<SnapshotPtr> history = {snapshot({{roster[0]}, {}, {}}), snapshot(classes)};
  history.insert(history.end(), extra_history.begin(), extra_history.end());
  State state;
  state.restore_roster({"/home/교사/명단.xlsx", roster});
  state.restore_group_list(
      GroupListKind::separation,
      Json::array({Json{{"그룹", 1}, {"반", 1}, {"번호", 1}, {"이름", "김철수"}}}));
  state.restore_assignment({3, classes, std::move(history)});
  return state;
}

// The state files are exactly the state-file text of the values they hold.
TEST(SaveConfigs, WritesEachFileInTheStateFileTextForm) {
  ScratchFolder folder;
  const State state = assigned_state();
  save_configs(state);
  save_configs(state);  // the second save writes the snapshots from their kept texts

  EXPECT_EQ(read_text(CONFIG_SEP), to_state_text(state.sep_data()));
  EXPECT_EQ(read_text(CONFIG_SEP),
            "[\n  {\n    \"그룹\": 1,\n    \"반\": 1,\n    \"번호\": 1,\n    \"이름\": "
            "\"김철수\"\n  }\n]");
  EXPECT_EQ(read_text(CONFIG_JOIN), "[]");
  Json students = Json::array();
  for (const auto& record : state.student_list()) students.push_back(*record);
  EXPECT_EQ(read_text(CONFIG_STUDENT),
            to_state_text(Json{{"file_path", *state.file_path()}, {"student_list", students}}));
  Json history = Json::array();
  for (const auto& snapshot : state.history()) history.push_back(to_json(snapshot->classes()));
  EXPECT_EQ(read_text(CONFIG_ASSIGN),
            to_state_text(Json{{"num_classes", 3},
                               {"class_data", to_json(state.class_data())},
                               {"full_result", state.full_result()},
                               {"history", history}}));
  EXPECT_NE(read_text(CONFIG_STUDENT).find("95.0"), std::string::npos);
  EXPECT_NE(read_text(CONFIG_STUDENT).find("\"이\\n영희\""), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 4);  // no temporaries
}

TEST(SaveConfigs, EmptyStateWritesOnlyTheGroupFiles) {
  ScratchFolder folder;
  save_configs(State{});
  EXPECT_EQ(read_text(CONFIG_SEP), "[]");
  EXPECT_EQ(read_text(CONFIG_JOIN), "[]");
  EXPECT_FALSE(std::filesystem::exists(CONFIG_STUDENT));
  EXPECT_FALSE(std::filesystem::exists(CONFIG_ASSIGN));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 2);
}

TEST(SaveConfigs, LeavesTheStudentCacheAloneAndDeletesTheAssignmentCacheWhenEmpty) {
  ScratchFolder folder;
  write_text(CONFIG_STUDENT, "older roster");
  write_text(CONFIG_ASSIGN, "older assignment");
  save_configs(State{});
  EXPECT_EQ(read_text(CONFIG_STUDENT), "older roster");
  EXPECT_FALSE(std::filesystem::exists(CONFIG_ASSIGN));
}

TEST(SaveConfigs, AFailedWriteIsReportedOnStandardOutputAndStopsTheSave) {
  ScratchFolder folder;
  std::filesystem::create_directory(CONFIG_JOIN);  // cannot be replaced by a file
  write_text(CONFIG_ASSIGN, "older assignment");
  ::testing::internal::CaptureStdout();
  save_configs(State{});
  const std::string output = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(output.starts_with("[Save Config Exception] join_config.json")) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1);
  EXPECT_EQ(read_text(CONFIG_SEP), "[]");
  EXPECT_EQ(read_text(CONFIG_ASSIGN), "older assignment");  // the save stopped before it
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 3);  // no temporaries
}

TEST(LoadConfigs, RestoresWhatWasSavedWithNumberKindsAndHistory) {
  ScratchFolder folder;
  const State saved = assigned_state();
  save_configs(saved);
  State loaded;
  load_configs(loaded);
  EXPECT_EQ(loaded.file_path(), saved.file_path());
  EXPECT_EQ(loaded.num_classes(), 3);
  EXPECT_EQ(loaded.sep_data(), saved.sep_data());
  EXPECT_EQ(loaded.full_result(), saved.full_result());
  ASSERT_EQ(loaded.student_list().size(), 3u);
  EXPECT_TRUE(loaded.student_list()[0]->at("성적").is_number_float());
  EXPECT_TRUE(loaded.student_list()[1]->at("성적").is_number_integer());
  EXPECT_EQ(to_json(loaded.class_data()), to_json(saved.class_data()));
  ASSERT_EQ(loaded.history().size(), 2u);
  EXPECT_EQ(to_json(loaded.history()[0]->classes()), to_json(saved.history()[0]->classes()));
  save_configs(loaded);  // and writes the same bytes again
  const std::string after_reload = read_text(CONFIG_ASSIGN);
  save_configs(saved);
  EXPECT_EQ(after_reload, read_text(CONFIG_ASSIGN));
}

// Read back from its file (here: with a line end added, so the text is parsed
// afresh), the history shares equal records again, but never merges 95 and 95.0.
TEST(LoadConfigs, EqualRecordsOfTheHistoryAreSharedAgain) {
  ScratchFolder folder;
  const Record whole_score = student(1, 1, "김철수", 95);
  const State saved = assigned_state({snapshot({{whole_score}, {}, {}})});
  save_configs(saved);
  write_text(CONFIG_ASSIGN, read_text(CONFIG_ASSIGN) + "\n");
  State loaded;
  load_configs(loaded);
  ASSERT_EQ(loaded.history().size(), 3u);
  const Record& current = loaded.class_data()[0][0];
  EXPECT_EQ(loaded.history()[0]->classes()[0][0], current);
  EXPECT_EQ(loaded.history()[1]->classes()[0][0], current);
  EXPECT_NE(loaded.history()[2]->classes()[0][0], current);
  EXPECT_TRUE(loaded.history()[2]->classes()[0][0]->at("성적").is_number_integer());
  EXPECT_TRUE(current->at("성적").is_number_float());
}

std::string describe(const State& s) {
  return "sep=" + s.sep_data().dump() + " path=" + (s.file_path() ? *s.file_path() : "<null>") +
         " students=" + std::to_string(s.student_list().size()) +
         " num=" + std::to_string(s.num_classes()) +
         " classes=" + std::to_string(s.class_data().size()) +
         " history=" + std::to_string(s.history().size());
}

// A state with something in every field, so that a skipped file shows as kept values.
State busy_state() {
  const Record only = student(1, 1, "가", 1);
  State state;
  state.restore_roster({"old.xlsx", {only}});
  state.restore_group_list(GroupListKind::separation, Json::array({Json{{"그룹", 9}}}));
  state.restore_assignment({7, {{only}}, {snapshot({{only}})}});
  return state;
}

TEST(LoadConfigs, AppliesReadableFilesOfTheirKindAndSkipsTheRest) {
  const std::string KEPT = "sep=[{\"그룹\":9}] path=old.xlsx students=1 num=7 classes=1 history=1";
  ASSERT_EQ(describe(busy_state()), KEPT);
  struct Case {
    const char* file;
    const char* text;
    std::string expected;
  };
  const Case cases[] = {
      {CONFIG_SEP, "[{\"그룹\": 2}]",
       "sep=[{\"그룹\":2}] path=old.xlsx students=1 num=7 classes=1 history=1"},
      {CONFIG_SEP, "[{\"그룹\": 2}", KEPT},  // not JSON
      {CONFIG_SEP, "\xEF\xBB\xBF[]", KEPT},  // byte-order mark
      {CONFIG_SEP, "[\"\xFF\"]", KEPT},      // not UTF-8
      {CONFIG_SEP, "{}", KEPT},              // not a list
      {CONFIG_SEP, "[1, 2]", KEPT},          // entries not objects
      {CONFIG_STUDENT, "{\"student_list\": []}",
       "sep=[{\"그룹\":9}] path=<null> students=0 num=7 classes=1 history=1"},
      {CONFIG_STUDENT, "{\"file_path\": \"a.xlsx\"}",
       "sep=[{\"그룹\":9}] path=a.xlsx students=0 num=7 classes=1 history=1"},
      {CONFIG_STUDENT, "[]", KEPT},
      {CONFIG_STUDENT, "{\"file_path\": 3}", KEPT},
      {CONFIG_STUDENT, "{\"student_list\": [[]]}", KEPT},
      {CONFIG_ASSIGN, "{}",
       "sep=[{\"그룹\":9}] path=old.xlsx students=1 num=0 classes=0 history=0"},
      {CONFIG_ASSIGN, "[]", KEPT},
      {CONFIG_ASSIGN, "{\"class_data\": [{}]}", KEPT},
      {CONFIG_ASSIGN, "{\"num_classes\": \"3\"}", KEPT},
      {CONFIG_ASSIGN, "{\"history\": [[{}]]}", KEPT},
      {CONFIG_ASSIGN,
       "{\"num_classes\": 2, \"class_data\": [[{\"이름\": \"가\"}], []], \"history\": [[[], []], "
       "[[], [{\"이름\": \"가\"}]]]}",
       "sep=[{\"그룹\":9}] path=old.xlsx students=1 num=2 classes=2 history=2"},
      // A number of classes apart from the class lists, in the assignment or in a snapshot.
      {CONFIG_ASSIGN, "{\"num_classes\": 4}", KEPT},
      {CONFIG_ASSIGN, "{\"num_classes\": 1000000000000, \"class_data\": [[]]}", KEPT},
      {CONFIG_ASSIGN, "{\"num_classes\": -1, \"class_data\": [[]]}", KEPT},
      {CONFIG_ASSIGN, "{\"num_classes\": 1, \"class_data\": [[]], \"history\": [[[], []]]}", KEPT},
      {CONFIG_ASSIGN, "{\"class_data\": [[]]}", KEPT},
      // Group entries hold plain values only.
      {CONFIG_SEP, "[{\"그룹\": 2, \"반\": null, \"이름\": true, \"번호\": 1.5}]",
       "sep=[{\"그룹\":2,\"반\":null,\"이름\":true,\"번호\":1.5}] path=old.xlsx students=1 num=7 "
       "classes=1 history=1"},
      {CONFIG_SEP, "[{\"그룹\": 2, \"메모\": [0]}]", KEPT},
      {CONFIG_SEP, "[{\"그룹\": 2}, {\"메모\": {\"가\": 1}}]", KEPT},
  };
  for (const Case& c : cases) {
    ScratchFolder folder;
    write_text(c.file, c.text);
    State state = busy_state();
    load_configs(state);
    EXPECT_EQ(describe(state), c.expected) << c.file << ": " << c.text;
  }
}

// A reload of the bytes last written takes the written values; any other
// bytes, even of the same length, are read afresh.
TEST(LoadConfigs, ReadsAnEditedFileAfreshEvenWhenItsLengthIsUnchanged) {
  ScratchFolder folder;
  const State saved = assigned_state();
  save_configs(saved);
  std::string text = read_text(CONFIG_ASSIGN);
  text.replace(text.find("\"성적\": 95.0"), 14, "\"성적\": 96.5");
  for (auto at = text.find("김철수"); at != std::string::npos; at = text.find("김철수", at)) {
    text.replace(at, 9, "최영수");
  }
  write_text(CONFIG_ASSIGN, text);
  State loaded;
  load_configs(loaded);
  EXPECT_EQ(loaded.class_data()[0][0]->at("성적"), 96.5);
  EXPECT_EQ(loaded.class_data()[0][0]->at("이름"), "최영수");
  EXPECT_EQ(loaded.history()[0]->classes()[0][0]->at("이름"), "최영수");
  save_configs(saved);
  load_configs(loaded);
  EXPECT_EQ(loaded.class_data()[0][0]->at("성적"), 95.0);
  EXPECT_EQ(loaded.class_data()[0][0]->at("이름"), "김철수");
}

TEST(LoadConfigs, OneUnreadableFileDoesNotStopTheOthers) {
  ScratchFolder folder;
  write_text(CONFIG_SEP, "not json");
  write_text(CONFIG_JOIN, "[{\"그룹\": 1, \"이름\": \"가\"}]");
  write_text(CONFIG_STUDENT, "{\"file_path\": null, \"student_list\": [{\"이름\": \"가\"}]}");
  write_text(CONFIG_ASSIGN, "{\"num_classes\": 1, \"class_data\": [[]]}");
  State state = busy_state();
  load_configs(state);
  EXPECT_EQ(state.sep_data(), busy_state().sep_data());
  EXPECT_EQ(state.join_data().size(), 1u);
  EXPECT_EQ(state.student_list().size(), 1u);
  EXPECT_EQ(state.file_path(), std::nullopt);
  EXPECT_EQ(state.num_classes(), 1);
  EXPECT_EQ(state.class_data().size(), 1u);
  EXPECT_TRUE(state.history().empty());
}

}  // namespace
}  // namespace hakgeup
