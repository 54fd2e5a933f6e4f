// The kept texts are the wire texts of what the state holds now, however its
// records came and went.
#include "app/endpoints/kept_wire_texts.hpp"

#include <gtest/gtest.h>

#include "json/json_writer.hpp"
#include "support/scratch_folder.hpp"

namespace hakgeup {
namespace {

Record student(int ban, int bun, const std::string& name, Json score) {
  return std::make_shared<const Json>(
      Json{{"반", ban}, {"번호", bun}, {"이름", name}, {"성별", "여"}, {"성적", std::move(score)}});
}

// The wire text of `value` as a part of a reply: without the final line feed.
std::string wire_part(const Json& value) {
  std::string text = to_wire_text(value);
  text.pop_back();
  return text;
}

Json array_of(const std::vector<Record>& records) {
  Json array = Json::array();
  for (const Record& record : records) array.push_back(*record);
  return array;
}

TEST(KeptWireTexts, RosterTextFollowsTheRecords) {
  const std::vector<Record> first = {student(1, 1, "김철수", 95.0), student(1, 2, "이\n영희", 95)};
  // The same rows read once more: equal values, other records.
  const std::vector<Record> again = {student(1, 1, "김철수", 95.0), student(1, 2, "이\n영희", 95)};
  const std::vector<Record> other = {first[1], student(2, 1, "박\"민수", 70.5)};
  const std::vector<Record> none;
  KeptWireTexts texts;
  for (const auto* roster : {&first, &first, &other, &none, &again, &first}) {
    EXPECT_EQ(texts.roster(*roster), wire_part(array_of(*roster)));
  }
}

TEST(KeptWireTexts, ResultTextIsTheResultOfTheClassListsAsTheyStand) {
  testing::ScratchFolder folder;  // the state's changes write its files here
  const std::vector<Record> roster = {student(1, 1, "김철수", 95.0), student(1, 2, "이영희", 80),
                                      student(2, 1, "박민수", 70.5)};
  State state;
  state.restore_roster({"명단.xlsx", roster});
  state.restore_assignment({3, {{roster[0]}, {roster[1], roster[2]}, {}}, {}});
  KeptWireTexts texts;
  const auto expect_current = [&](const char* after) {
    EXPECT_EQ(texts.result(state), wire_part(state._get_result_data())) << after;
  };
  expect_current("the restore");
  expect_current("nothing");
  state.move_student(1, 2, [](const Record& r) { return (*r)["이름"] == "박민수"; });
  expect_current("a move");
  state.reorder_classes(2, 0);
  expect_current("a reorder");
  state.undo();
  state.undo();
  expect_current("two undos");
}

}  // namespace
}  // namespace hakgeup
