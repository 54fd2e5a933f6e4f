/*
 * Builds the assignment result. Each class is first put into name order in place, and its score
 * values are read once in that order. From these come a statistics row, one result row per
 * student, and the class's list of names. Each class is named by its 1-based position followed by
 * "반", and students are numbered from 1 within their class.
 */
#include "core/result.hpp"

#include <string>
#include <vector>

#include "core/gender.hpp"
#include "core/numeric.hpp"

namespace hakgeup {
namespace {

// The stored value of a field, or empty text when the record lacks it.
Json stored_or_empty(const Json& record, std::string_view key) {
  const Json* value = field(record, key);
  // An absent field becomes empty text, so every row carries all of its keys.
  return value ? *value : Json("");
}

// An empty class has the whole number 0 as its average, a class of fewer than
// two students the whole number 0 as its standard deviation.
Json statistics_row(const std::string& class_name, const ClassList& members,
                    const std::vector<double>& scores) {
  int64_t male = 0;
  // Only MALE is counted here, and the 여 column is the total minus that count, so any other gender
  // is counted there.
  for (const Record& r : members) male += gender_of(*r) == Gender::MALE;
  const auto total = static_cast<int64_t>(members.size());
  Json::object_t row;
  row.reserve(6);
  row.emplace_back("학급", class_name);
  row.emplace_back("총원", total);
  row.emplace_back("남", male);
  row.emplace_back("여", total - male);
  // exact_mean needs at least one value and sample_stdev at least two, so these guards keep both
  // calls within their preconditions.
  row.emplace_back("평균", scores.empty() ? Json(0) : Json(round1(exact_mean(scores))));
  row.emplace_back("표준편차", scores.size() < 2 ? Json(0) : Json(round1(sample_stdev(scores))));
  return row;
}

Json result_row(const std::string& class_name, int64_t number, const Json& record, double score) {
  Json::object_t row;
  row.reserve(7);
  row.emplace_back("배정학급", class_name);
  row.emplace_back("번호", number);
  row.emplace_back("이름", stored_or_empty(record, "이름"));
  row.emplace_back("성별", stored_or_empty(record, "성별"));
  row.emplace_back("성적", score);
  // The former class and number are written as their value text, unlike name and gender, which
  // keep their stored values.
  row.emplace_back("기존반", text_or_empty(record, "반"));
  row.emplace_back("기존번호", text_or_empty(record, "번호"));
  return row;
}

}  // namespace

Json build_result(Classes& classes) {
  Json::array_t stats, list, names;
  size_t placed = 0;
  for (const ClassList& members : classes) placed += members.size();
  stats.reserve(classes.size());
  list.reserve(placed);
  names.reserve(classes.size());
  for (size_t c = 0; c < classes.size(); ++c) {
    ClassList& members = classes[c];
    // The class is sorted before its scores are read, so scores[i] belongs to members[i] and the
    // row numbers follow name order.
    sort_by_name(members);
    std::vector<double> scores;
    scores.reserve(members.size());
    // A score that is not a number throws UserError here, by which point this class and the
    // earlier ones have already been reordered.
    for (const Record& r : members) scores.push_back(score_value(*r));

    std::string class_name = std::to_string(c + 1) + "반";
    stats.push_back(statistics_row(class_name, members, scores));
    Json::array_t class_names;
    class_names.reserve(members.size());
    for (size_t i = 0; i < members.size(); ++i) {
      list.push_back(result_row(class_name, static_cast<int64_t>(i + 1), *members[i], scores[i]));
      class_names.push_back(stored_or_empty(*members[i], "이름"));
    }
    names.push_back(std::move(class_names));
  }
  Json::object_t result;
  result.reserve(3);  // growing would copy the members: their keys are const
  result.emplace_back("stats", std::move(stats));
  result.emplace_back("list", std::move(list));
  result.emplace_back("classes", std::move(names));
  return result;
}

}  // namespace hakgeup
