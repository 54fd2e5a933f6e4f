#include "app/state/persistence.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

// A save that finds the roster as it last wrote it does not write its text
// anew; a student cache edited or removed meanwhile is written again.
TEST(SaveConfigs, WritesTheStudentCacheAgainWhenItWasEditedOrRemoved) {
  ScratchFolder folder;
  const State state = assigned_state();
  save_configs(state);
  const std::string written = read_text(CONFIG_STUDENT);
  write_text(CONFIG_STUDENT, "edited");
  save_configs(state);
  EXPECT_EQ(read_text(CONFIG_STUDENT), written);
  std::filesystem::remove(CONFIG_STUDENT);
  save_configs(state);
  EXPECT_EQ(read_text(CONFIG_STUDENT), written);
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
  const std::optional<std::string> failure = save_configs(State{});
  const std::string output = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(failure);
  EXPECT_TRUE(
      failure->starts_with("작업 내용이 저장되지 않았습니다: 같은 이름의 폴더가 있습니다 (" +
                           folder.path().string() + "/join_config.json)."))
      << *failure;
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

// The import's choices travel with the roster they read; a roster in the
// roster form writes none, so its file keeps the bytes it always had.
TEST(LoadConfigs, RestoresTheImportChoicesWithTheRoster) {
  ScratchFolder folder;
  const Json choices = {{"sheets", {"명렬표"}}, {"header_row", 4}, {"take_back", Json::array()}};
  State saved;
  saved.restore_roster({"/home/교사/명렬표.csv", {student(1, 1, "김철수", 90)}, choices});
  save_configs(saved);
  EXPECT_NE(read_text(CONFIG_STUDENT).find("\"import_choices\""), std::string::npos);
  write_text(CONFIG_STUDENT, read_text(CONFIG_STUDENT) + "\n");  // parsed afresh
  State loaded;
  load_configs(loaded);
  EXPECT_EQ(loaded.import_choices(), choices);

  saved.restore_roster({"/home/교사/명단.xlsx", {student(1, 1, "김철수", 90)}});
  save_configs(saved);
  EXPECT_EQ(read_text(CONFIG_STUDENT).find("import_choices"), std::string::npos);
  load_configs(loaded);
  EXPECT_TRUE(loaded.import_choices().is_null());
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

// The files beside `name` that it was set aside as.
std::vector<std::string> set_aside_as(const std::string& name) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string file = entry.path().filename().string();
    if (file.starts_with(name + ".읽을수없음-")) names.push_back(file);
  }
  return names;
}

// A file that can be used is applied and stays; one that cannot is set aside
// whole, never read in part, and the state is told.
TEST(LoadConfigs, AppliesUsableFilesOfTheirKindAndSetsTheRestAside) {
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
      // A byte-order mark, as Notepad writes it.
      {CONFIG_SEP, "\xEF\xBB\xBF[{\"그룹\": 2}]",
       "sep=[{\"그룹\":2}] path=old.xlsx students=1 num=7 classes=1 history=1"},
      {CONFIG_SEP, "[{\"그룹\": 2}", KEPT},    // not JSON
      {CONFIG_SEP, "[{\"그룹\": 2},]", KEPT},  // a trailing comma
      {CONFIG_SEP, "\xEF\xBB\xBF\xEF\xBB\xBF[]", KEPT},
      {CONFIG_SEP, "[\"\xFF\"]", KEPT},  // not UTF-8
      {CONFIG_SEP, "{}", KEPT},          // not a list
      {CONFIG_SEP, "[1, 2]", KEPT},      // entries not objects
      {CONFIG_STUDENT, "{\"student_list\": []}",
       "sep=[{\"그룹\":9}] path=<null> students=0 num=7 classes=1 history=1"},
      {CONFIG_STUDENT, "{\"file_path\": \"a.xlsx\"}",
       "sep=[{\"그룹\":9}] path=a.xlsx students=0 num=7 classes=1 history=1"},
      {CONFIG_STUDENT, "[]", KEPT},
      {CONFIG_STUDENT, "{\"file_path\": 3}", KEPT},
      {CONFIG_STUDENT, "{\"student_list\": [[]]}", KEPT},
      {CONFIG_ASSIGN, "{}",
       "sep=[{\"그룹\":9}] path=old.xlsx students=1 num=0 classes=0 history=0"},
      {CONFIG_ASSIGN, "\xEF\xBB\xBF{}",
       "sep=[{\"그룹\":9}] path=old.xlsx students=1 num=0 classes=0 history=0"},
      {CONFIG_ASSIGN, "[]", KEPT},
      {CONFIG_ASSIGN, "{\"class_data\": [{}]}", KEPT},
      {CONFIG_ASSIGN, "{\"num_classes\": \"3\"}", KEPT},
      {CONFIG_ASSIGN, "{\"history\": [[{}]]}", KEPT},
      {CONFIG_ASSIGN,
       "{\"num_classes\": 2, \"class_data\": [[{\"이름\": \"가\"}], []], \"history\": [[[], []], "
       "[[], [{\"이름\": \"가\"}]]]}",
       "sep=[{\"그룹\":9}] path=old.xlsx students=1 num=2 classes=2 history=2"},
      // A number of classes apart from the class lists loads as it is.
      {CONFIG_ASSIGN, "{\"num_classes\": 4}",
       "sep=[{\"그룹\":9}] path=old.xlsx students=1 num=4 classes=0 history=0"},
      {CONFIG_ASSIGN, "{\"class_data\": [[]]}",
       "sep=[{\"그룹\":9}] path=old.xlsx students=1 num=0 classes=1 history=0"},
      {CONFIG_ASSIGN, "{\"num_classes\": 1, \"class_data\": [[]], \"history\": [[[], []]]}",
       "sep=[{\"그룹\":9}] path=old.xlsx students=1 num=1 classes=1 history=1"},
      // ... unless no assignment asks for so many, or for fewer than none.
      {CONFIG_ASSIGN, "{\"num_classes\": 1000000000000, \"class_data\": [[]]}", KEPT},
      {CONFIG_ASSIGN, "{\"num_classes\": -1, \"class_data\": [[]]}", KEPT},
      // A student record that no class can hold, now or in the undo history.
      {CONFIG_ASSIGN, "{\"class_data\": [[{\"이름\": \"가\", \"성적\": NaN}]]}", KEPT},
      {CONFIG_ASSIGN, "{\"class_data\": [[{\"이름\": \"가\", \"성적\": Infinity}]]}", KEPT},
      {CONFIG_ASSIGN, "{\"class_data\": [[{\"이름\": \"가\", \"성적\": \"많음\"}]]}", KEPT},
      {CONFIG_ASSIGN, "{\"class_data\": [[{\"이름\": \"가\", \"성적\": {\"국어\": 90}}]]}", KEPT},
      {CONFIG_ASSIGN, "{\"class_data\": [[{\"반\": -Infinity, \"이름\": \"가\"}]]}", KEPT},
      {CONFIG_ASSIGN, "{\"class_data\": [[]], \"history\": [[[{\"성적\": \"많음\"}]]]}", KEPT},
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
    const bool unusable = c.expected == KEPT;
    EXPECT_EQ(describe(state), c.expected) << c.file << ": " << c.text;
    EXPECT_EQ(std::filesystem::exists(c.file), !unusable) << c.text;
    const std::vector<std::string> aside = set_aside_as(c.file);
    ASSERT_EQ(aside.size(), unusable ? 1u : 0u) << c.text;
    if (unusable) {
      EXPECT_EQ(read_text(aside[0]), c.text);
    }
    EXPECT_EQ(state.take_file_notices().size(), unusable ? 1u : 0u) << c.text;
  }
}

// The teacher reads what was set aside, as what, and why.
TEST(LoadConfigs, TellsWhatWasSetAsideAndWhy) {
  ScratchFolder folder;
  write_text(CONFIG_SEP, "[{\"그룹\": 1},]");
  write_text(CONFIG_ASSIGN, "{\"class_data\": [[{\"이름\": \"가\", \"성적\": \"많음\"}]]}");
  write_text(CONFIG_SEP + std::string(".읽을수없음-") + "20261216-101500", "earlier");
  State state;
  load_configs(state);
  const std::vector<std::string> notices = state.take_file_notices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_TRUE(
      notices[0].starts_with("분리 그룹 파일(sep_config.json)을 읽을 수 없어 "
                             "sep_config.json.읽을수없음-"))
      << notices[0];
  EXPECT_NE(notices[0].find("(으)로 옮겨 두었습니다. JSON 텍스트를 읽을 수 없습니다"),
            std::string::npos)
      << notices[0];
  EXPECT_NE(notices[1].find("쓸 수 없는 학생 정보가 있습니다. 성적 값이 숫자가 아닙니다: '많음'"),
            std::string::npos)
      << notices[1];
  EXPECT_EQ(set_aside_as(CONFIG_SEP).size(), 2u);  // the earlier one stays
  EXPECT_TRUE(state.take_file_notices().empty());  // told once
  // The next save writes fresh files beside the ones set aside.
  EXPECT_EQ(save_configs(state), std::nullopt);
  EXPECT_EQ(read_text(CONFIG_SEP), "[]");
  EXPECT_EQ(set_aside_as(CONFIG_ASSIGN).size(), 1u);
}

// A value far larger in memory than its text is refused before it takes all
// memory, as a file that cannot be read.
TEST(LoadConfigs, SetsAsideAFileThatWouldTakeTooMuchMemory) {
  ScratchFolder folder;
  std::string empty_entries = "[";
  for (int i = 0; i < 100000; ++i) empty_entries += "{},";
  empty_entries += "{}]";
  write_text(CONFIG_SEP, empty_entries);
  State state;
  load_configs(state);
  EXPECT_TRUE(state.sep_data().empty());
  ASSERT_EQ(set_aside_as(CONFIG_SEP).size(), 1u);
  const std::vector<std::string> notices = state.take_file_notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("메모리가 너무 많이 듭니다"), std::string::npos) << notices[0];
}

// A FIFO, or a link to one, where a state file belongs is never opened for
// reading (which would wait for a writer forever) and never set aside.
TEST(LoadConfigs, PassesOverWhatIsNotARegularFile) {
  ScratchFolder folder;
  ASSERT_EQ(::mkfifo(CONFIG_SEP, 0600), 0);
  std::filesystem::create_symlink(CONFIG_SEP, CONFIG_STUDENT);
  std::filesystem::create_directory(CONFIG_ASSIGN);
  State state = busy_state();
  load_configs(state);
  EXPECT_EQ(describe(state), describe(busy_state()));
  EXPECT_TRUE(state.take_file_notices().empty());
  EXPECT_TRUE(std::filesystem::is_fifo(CONFIG_SEP));
}

// A kill in the middle of a save leaves a temporary beside a state file; the
// next start deletes those of the state files, and nothing else.
TEST(RemoveLeftoverTemporaries, DeletesOnlyTheStateFilesOwnTemporaries) {
  ScratchFolder folder;
  const std::vector<std::string> leftovers = {".sep_config.json.Ab3xYz",
                                              ".assign_result_cache.json.000000"};
  const std::vector<std::string> others = {".sep_config.json.Ab3xY", ".sep_config.json.Ab3xYz1",
                                           ".notes.json.Ab3xYz", "sep_config.json.Ab3xYz",
                                           ".sep_config.json.Ab-xYz"};
  for (const std::string& name : leftovers) write_text(name, "cut off");
  for (const std::string& name : others) write_text(name, "kept");
  remove_leftover_temporaries();
  for (const std::string& name : leftovers) EXPECT_FALSE(std::filesystem::exists(name)) << name;
  for (const std::string& name : others) EXPECT_TRUE(std::filesystem::exists(name)) << name;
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
