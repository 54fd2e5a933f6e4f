/*
 * Tests moved_student, which compares class lists from before and after a change and returns the
 * single record moved by hand, or nothing for any other change. Letters builds both lists from one
 * map of records, so a letter names the same record object before and after. The cases cover
 * single moves, reorders, swaps, several moves and a change in class count.
 */
#include "core/hand_move.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "records.hpp"

namespace hakgeup {
namespace {

using testing::rec;

// Class lists of the shared records named by letters: {"ab", "c"}.
class Letters {
 public:
  Classes operator()(const std::vector<std::string>& classes) {
    Classes lists;
    for (const std::string& letters : classes) {
      ClassList& list = lists.emplace_back();
      for (char letter : letters) {
        // A record is made only the first time a letter is seen, so a repeated letter, as in
        // "aab", puts one record into the list twice.
        auto [at, added] = records_.try_emplace(letter);
        if (added) at->second = rec(Json{{"이름", std::string(1, letter)}});
        list.push_back(at->second);
      }
    }
    return lists;
  }
  Record operator[](char letter) const { return records_.at(letter); }

 private:
  std::map<char, Record> records_;
};

TEST(MovedStudent, FindsTheOneStudentOfAHandMoveAndNothingElse) {
  struct Case {
    const char* what;
    std::vector<std::string> before, after;
    char moved;  // 0: no hand move
  };
  const std::vector<Case> cases = {
      {"to a later class, placed by name", {"abc", "df"}, {"ac", "bdf"}, 'b'},
      {"to an earlier class, at the end", {"ab", "cd", "e"}, {"abd", "c", "e"}, 'd'},
      {"the last one out of a class", {"a", "b"}, {"", "ab"}, 'a'},
      {"of one of two equal records in a class", {"aab", "c"}, {"ab", "ac"}, 'a'},
      {"nothing changed (a name that matched nobody)", {"ab", "c"}, {"ab", "c"}, 0},
      {"two neighbours change places (a reorder)", {"ab", "c"}, {"c", "ab"}, 0},
      {"sizes one apart change places (a reorder)", {"abc", "de", "f"}, {"de", "abc", "f"}, 0},
      {"a swap of two students (a balance)", {"ab", "cd"}, {"ad", "cb"}, 0},
      {"two students moved", {"abc", "d"}, {"a", "bcd"}, 0},
      {"three classes changed", {"ab", "c", "d"}, {"a", "cb", ""}, 0},
      {"one left and another came", {"ab", "c"}, {"a", "cd"}, 0},
      {"a class more (a new assignment)", {"ab"}, {"a", "b"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Letters for each case keeps records from carrying over between cases.
    Letters letters;
    const Classes before = letters(c.before);
    const std::optional<Record> moved = moved_student(before, letters(c.after));
    if (c.moved) {
      EXPECT_EQ(moved, letters[c.moved]);
    } else {
      EXPECT_EQ(moved, std::nullopt);
    }
  }
}

TEST(MovedStudent, CopiesOfRecordsAreOtherRecords) {
  Letters letters;
  const Classes before = letters({"ab", "c"});
  Classes after = letters({"a", "cb"});
  after[0][0] = rec(Json{{"이름", "a"}});  // equal in value, not the same record
  // The test expects no hand move here, so records are told apart by object, not by equal content.
  EXPECT_EQ(moved_student(before, after), std::nullopt);
}

}  // namespace
}  // namespace hakgeup
