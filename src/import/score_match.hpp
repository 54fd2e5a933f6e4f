// Matching a score list to the roster: by 반 and 번호, the name checked.
#pragma once

#include <utility>
#include <vector>

#include "core/value.hpp"

namespace hakgeup {

// {"반", "번호", "이름", "성적"} of a record, "" for each it lacks.
Json score_entry(const Json& record);

struct ScoreMatch {
  // (student, row): the roster student and the score row of the same 반·번호
  // and the same name, white space aside.
  std::vector<std::pair<size_t, size_t>> matched;
  // (student, row) of the same 반·번호 whose names differ: never merged.
  std::vector<std::pair<size_t, size_t>> name_mismatch;
  std::vector<size_t> roster_only;  // students no score row names, in roster order
  std::vector<size_t> file_only;    // score rows of no student's 반·번호, in file order
};

// Matches each score row (a record with 반, 번호, 이름, 성적) to the roster
// student of its 반·번호 whose name is the row's, all white space removed; a
// row whose 반·번호 is a student's but whose name is not is a name mismatch.
// Where the roster holds one 반·번호 twice, a row takes the first student of
// its name not yet taken.
ScoreMatch match_scores(const std::vector<Record>& roster, const std::vector<Record>& rows);

// The roster with the 성적 of each matched student set to its row's; every
// other student as it was.
std::vector<Record> with_scores(const std::vector<Record>& roster, const std::vector<Record>& rows,
                                const ScoreMatch& match);

// What the roster's merged scores are after this merge: for every student
// whose score a merge set, {"반", "번호", "이름", "성적"} of the student, the
// merge's score for the matched ones, the score `earlier` (a list of that
// form) holds for the others it matches.
std::vector<Record> merged_scores(const std::vector<Record>& roster,
                                  const std::vector<Record>& rows, const ScoreMatch& match,
                                  const std::vector<Record>& earlier);

}  // namespace hakgeup
