#include "core/result.hpp"

#include <string>
#include <vector>

#include "core/numeric.hpp"

namespace hakgeup {
namespace {

// The stored value of a field, or empty text when the record lacks it.
Json stored_or_empty(const Json& record, std::string_view key) {
  const Json* value = field(record, key);
  return value ? *value : Json("");
}

std::string text_or_empty(const Json& record, std::string_view key) {
  const Json* value = field(record, key);
  return value ? value_text(*value) : std::string();
}

bool is_male(const Json& record) {
  const Json* gender = field(record, "성별");
  return gender && gender->is_string() && gender->get_ref<const std::string&>() == "남";
}

// An empty class has the whole number 0 as its average, a class of fewer than
// two students the whole number 0 as its standard deviation.
Json statistics_row(const std::string& class_name, const ClassList& members,
                    const std::vector<double>& scores) {
  int64_t male = 0;
  for (const Record& r : members) male += is_male(*r);
  Json row = Json::object();
  row["학급"] = class_name;
  row["총원"] = static_cast<int64_t>(members.size());
  row["남"] = male;
  row["여"] = static_cast<int64_t>(members.size()) - male;
  row["평균"] = scores.empty() ? Json(0) : Json(round1(exact_mean(scores)));
  row["표준편차"] = scores.size() < 2 ? Json(0) : Json(round1(sample_stdev(scores)));
  return row;
}

Json result_row(const std::string& class_name, int64_t number, const Json& record, double score) {
  Json row = Json::object();
  row["배정학급"] = class_name;
  row["번호"] = number;
  row["이름"] = stored_or_empty(record, "이름");
  row["성별"] = stored_or_empty(record, "성별");
  row["성적"] = score;
  row["기존반"] = text_or_empty(record, "반");
  row["기존번호"] = text_or_empty(record, "번호");
  return row;
}

}  // namespace

Json build_result(Classes& classes) {
  Json stats = Json::array();
  Json list = Json::array();
  Json names = Json::array();
  for (size_t c = 0; c < classes.size(); ++c) {
    ClassList& members = classes[c];
    sort_by_name(members);
    std::vector<double> scores;
    scores.reserve(members.size());
    for (const Record& r : members) scores.push_back(score_value(*r));

    std::string class_name = std::to_string(c + 1) + "반";
    stats.push_back(statistics_row(class_name, members, scores));
    Json class_names = Json::array();
    for (size_t i = 0; i < members.size(); ++i) {
      list.push_back(result_row(class_name, static_cast<int64_t>(i + 1), *members[i], scores[i]));
      class_names.push_back(stored_or_empty(*members[i], "이름"));
    }
    names.push_back(std::move(class_names));
  }
  Json result = Json::object();
  result["stats"] = std::move(stats);
  result["list"] = std::move(list);
  result["classes"] = std::move(names);
  return result;
}

}  // namespace hakgeup
