/*
 * Pairs score-list rows with roster students by uid, then by name with white space removed. Those
 * pairs are used to write scores into the roster or to list each student's merged score. Both
 * lists hold shared const records, so changed records are copied and replaced, never edited in
 * place.
 */
#include "import/score_match.hpp"

#include <optional>
#include <unordered_map>

#include "core/identity.hpp"
#include "import/header_words.hpp"

namespace hakgeup {

namespace {

std::string name_key(const Json& record) {
  const Json* name = field(record, "이름");
  return name ? without_white_space(value_text(*name)) : std::string();
}

using StudentsByKey = std::unordered_map<Uid, std::vector<size_t>, UidHash>;

StudentsByKey students_by_key(const std::vector<Record>& roster) {
  StudentsByKey by_key;
  for (size_t i = 0; i < roster.size(); ++i) by_key[uid(*roster[i])].push_back(i);
  return by_key;
}

}  // namespace

Json score_entry(const Json& record) {
  Json entry = Json::object();
  for (const char* key : {"반", "번호", "이름", "성적"}) {
    const Json* value = field(record, key);
    entry[key] = value ? *value : Json("");
  }
  return entry;
}

ScoreMatch match_scores(const std::vector<Record>& roster, const std::vector<Record>& rows) {
  const StudentsByKey by_key = students_by_key(roster);
  // named marks a student already paired, by name or in a mismatch, so no free same-name match
  // reuses them and paired students never land in roster_only.
  std::vector<bool> named(roster.size(), false);
  ScoreMatch match;
  for (size_t row = 0; row < rows.size(); ++row) {
    const auto found = by_key.find(uid(*rows[row]));
    if (found == by_key.end()) {
      match.file_only.push_back(row);
      continue;
    }
    const std::string name = name_key(*rows[row]);
    std::optional<size_t> same_name;
    for (size_t student : found->second) {
      if (!named[student] && name_key(*roster[student]) == name) {
        same_name = student;
        break;
      }
    }
    // With no free student of the same name, the mismatch is reported against the first student of
    // that 반·번호, even if already taken.
    const size_t student = same_name.value_or(found->second.front());
    (same_name ? match.matched : match.name_mismatch).emplace_back(student, row);
    named[student] = true;
  }
  for (size_t student = 0; student < roster.size(); ++student) {
    if (!named[student]) match.roster_only.push_back(student);
  }
  return match;
}

std::vector<Record> with_scores(const std::vector<Record>& roster, const std::vector<Record>& rows,
                                const ScoreMatch& match) {
  // Copies pointers only, so unmatched students share their records with the input roster.
  std::vector<Record> merged = roster;
  for (const auto& [student, row] : match.matched) {
    Json record = *roster[student];
    record["성적"] = rows[row]->at("성적");
    merged[student] = std::make_shared<const Json>(std::move(record));
  }
  return merged;
}

std::vector<Record> merged_scores(const std::vector<Record>& roster,
                                  const std::vector<Record>& rows, const ScoreMatch& match,
                                  const std::vector<Record>& earlier) {
  // Scores from `earlier` are laid down first and this merge's matches overwrite them, so a
  // student in both takes the new score: earlier 80 and now 90 gives 90. The pointers point into
  // `earlier` and `rows`, which outlive this call.
  std::vector<const Json*> score_of(roster.size(), nullptr);
  for (const auto& [student, row] : match_scores(roster, earlier).matched)
    score_of[student] = &earlier[row]->at("성적");
  for (const auto& [student, row] : match.matched) score_of[student] = &rows[row]->at("성적");
  std::vector<Record> list;
  for (size_t student = 0; student < roster.size(); ++student) {
    if (!score_of[student]) continue;
    Json entry = score_entry(*roster[student]);
    entry["성적"] = *score_of[student];
    list.push_back(std::make_shared<const Json>(std::move(entry)));
  }
  return list;
}

}  // namespace hakgeup
