#include "core/verification.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/groups_of.hpp"
#include "core/identity.hpp"
#include "core/match_index.hpp"
#include "core/score_spread.hpp"
#include "core/unplaced_students.hpp"

namespace hakgeup {
namespace {

constexpr const char* ARROW = " \u279C ";

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += separator;
    text += parts[i];
  }
  return text;
}

// "이름(기존 1반 3번)": a student as the placement rules name them.
std::string described(const Json& student) {
  return text_or_empty(student, "이름") + "(기존 " + text_or_empty(student, "반") + "반 " +
         text_or_empty(student, "번호") + "번)";
}

struct Report {
  Json errors = Json::array();
  Json warnings = Json::array();
  Json successes = Json::array();
};

// Every placed student once: the class that last holds their identity key (a
// later placement replaces an earlier one), and the students themselves for
// matching group entries that name them by name alone.
class Placement {
 public:
  // Places every student and describes each placement of a key already placed.
  Placement(const Classes& class_data, std::vector<std::string>& duplicates) {
    for (size_t c = 0; c < class_data.size(); ++c) {
      for (const Record& r : class_data[c]) {
        if (!r->is_object()) throw UserError("배정 결과의 학생 정보가 올바르지 않습니다.");
        Uid key = uid(*r);
        auto [slot, is_new] = class_of_.try_emplace(key);
        if (is_new) {
          students_.push_back({std::move(key), r.get()});
        } else {
          duplicates.push_back(described(*r));
        }
        slot->second = static_cast<int64_t>(c + 1);
      }
    }
  }

  // The class of the student with this identity key (all_assigned), if placed.
  std::optional<int64_t> class_of(const Uid& key) const {
    auto found = class_of_.find(key);
    if (found == class_of_.end()) return std::nullopt;
    return found->second;
  }

  // How many placed students a name-only entry names by the engine's rule, and
  // the class of the first of them. The index is built on the first such entry.
  std::pair<size_t, int64_t> match_by_name(const Json& entry) const {
    if (!by_name_) {
      by_name_.emplace();
      by_name_->reserve(students_.size());
      for (const auto& student : students_) by_name_->add(*student.record);
    }
    const RecordMatch match = by_name_->match(entry);
    if (match.count == 0) return {0, 0};
    return {match.count, class_of_.at(students_[match.first].key)};
  }

 private:
  struct Student {
    Uid key;
    const Json* record;  // its first placement
  };
  std::unordered_map<Uid, int64_t, UidHash> class_of_;
  std::vector<Student> students_;  // in order of first placement
  mutable std::optional<MatchIndex> by_name_;
};

// The success speaks for every student, so it needs every roster student placed.
void check_duplicates(const std::vector<std::string>& duplicates, bool all_placed, Report& report) {
  if (!duplicates.empty()) {
    report.errors.push_back("(중복 배정) 동일 인물이 여러 반에 중복 배정되었습니다: " +
                            joined(duplicates, ", "));
  } else if (all_placed) {
    report.successes.push_back("(중복 배정) 모든 학생이 중복 없이 1개 반에 잘 배정되었습니다.");
  }
}

void check_unplaced(const std::vector<Record>& unplaced, Report& report) {
  if (unplaced.empty()) return;
  std::vector<std::string> names;
  names.reserve(unplaced.size());
  for (const Record& student : unplaced) names.push_back(described(*student));
  report.errors.push_back("(미배정) 명단의 학생 " + std::to_string(unplaced.size()) +
                          "명이 어느 반에도 배정되지 않았습니다: " + joined(names, ", "));
}

void check_spread(const Classes& class_data, Report& report) {
  const ScoreSpread spread = score_spread(class_data);
  if (exceeds_limit(spread)) {
    report.warnings.push_back(
        "(성적 편차) 최고 평균(" + one_decimal_text(spread.highest) + "점)과 최저 평균(" +
        one_decimal_text(spread.lowest) + "점)의 차이가 " + one_decimal_text(spread.difference) +
        "점으로 기준치(" + std::to_string(SCORE_SPREAD_LIMIT) + "점)를 초과합니다.");
  } else {
    report.successes.push_back("(성적 편차) 반별 성적 평균 편차가 안정적입니다. (최대 편차 " +
                               one_decimal_text(spread.difference) + "점)");
  }
}

// The classes a group's placed entries reached, in the order first reached, each
// with the entries' own names in entry order.
using GroupPlacement = std::vector<std::pair<int64_t, std::vector<std::string>>>;

// Group entries that name their student by name alone and find no placed
// student of that name, or several, described for the report.
using Unresolved = std::vector<std::string>;

// The class of the placed student an entry names: by identity key when the entry
// has both 반 and 번호 (passed over when nobody placed has that key), else by
// name, the way the engine matches it. A name that fits no placed student or
// several is described in `unresolved`.
std::optional<int64_t> class_of_entry(const Json& entry, const std::string& shown_group,
                                      const Placement& placed, Unresolved& unresolved) {
  const Uid key = uid(entry);
  if (names_by_key(key)) return placed.class_of(key);
  const auto [count, class_number] = placed.match_by_name(entry);
  if (count == 1) return class_number;
  unresolved.push_back(shown_group + "그룹(" + text_or_empty(entry, "이름") + ")" + ARROW +
                       (count == 0 ? std::string("배정된 학생 중 없음")
                                   : "같은 이름 " + std::to_string(count) + "명"));
  return std::nullopt;
}

GroupPlacement place_group(const Group& group, const Placement& placed, Unresolved& unresolved) {
  const std::string shown = value_text(group.id());
  GroupPlacement placement;
  for (const Json* entry : group.entries) {
    const std::optional<int64_t> number = class_of_entry(*entry, shown, placed, unresolved);
    if (!number) continue;
    auto slot = std::find_if(placement.begin(), placement.end(),
                             [&](const auto& p) { return p.first == *number; });
    if (slot == placement.end()) slot = placement.insert(placement.end(), {*number, {}});
    slot->second.push_back(text_or_empty(*entry, "이름"));
  }
  return placement;
}

std::vector<std::string> separation_violations(const Group& group, const Placement& placed,
                                               Unresolved& unresolved) {
  std::vector<std::string> violations;
  const std::string shown = value_text(group.id());
  for (const auto& [number, names] : place_group(group, placed, unresolved)) {
    if (names.size() < 2) continue;
    violations.push_back(shown + "그룹(" + joined(names, ", ") + ")" + ARROW +
                         std::to_string(number) + "반에 함께 배정됨");
  }
  return violations;
}

std::vector<std::string> join_violations(const Group& group, const Placement& placed,
                                         Unresolved& unresolved) {
  GroupPlacement placement = place_group(group, placed, unresolved);
  if (placement.size() < 2) return {};
  std::vector<std::string> details;
  for (const auto& [number, names] : placement) {
    details.push_back(std::to_string(number) + "반(" + joined(names, ", ") + ")");
  }
  return {value_text(group.id()) + "그룹" + ARROW + joined(details, ", ") + "로 흩어짐"};
}

// One of the two group rules: how a group breaks it, and its texts.
struct GroupRule {
  std::vector<std::string> (*violations_of)(const Group&, const Placement&, Unresolved&);
  const char* error_lead;
  const char* unresolved_lead;
  const char* success;
};

const GroupRule SEPARATION = {
    separation_violations,
    "(분리 그룹) 떼어놔야 할 학생들이 같은 반에 배정되었습니다: ",
    "(분리 그룹) 이름만으로는 배정된 학생을 가려낼 수 없어 확인하지 못한 항목이 있습니다: ",
    "(분리 그룹) 분리 그룹 설정이 완벽하게 적용되었습니다.",
};
const GroupRule JOIN = {
    join_violations,
    "(통합 그룹) 같이 있어야 할 학생들이 찢어졌습니다: ",
    "(통합 그룹) 이름만으로는 배정된 학생을 가려낼 수 없어 확인하지 못한 항목이 있습니다: ",
    "(통합 그룹) 통합 그룹 설정이 완벽하게 적용되었습니다.",
};

// Appends the error with every violation of the list's groups and the warning
// with every entry that could not be checked; the success text only when there
// is neither. A null or empty list adds nothing.
void check_groups(const Json& group_list, const Placement& placed, const GroupRule& rule,
                  Report& report) {
  std::vector<Group> groups = groups_of(group_list);
  if (!group_list.is_array() || group_list.empty()) return;
  std::vector<std::string> violations;
  Unresolved unresolved;
  for (const Group& group : groups) {
    for (std::string& v : rule.violations_of(group, placed, unresolved)) {
      violations.push_back(std::move(v));
    }
  }
  if (!violations.empty()) report.errors.push_back(rule.error_lead + joined(violations, "; "));
  if (!unresolved.empty()) {
    report.warnings.push_back(rule.unresolved_lead + joined(unresolved, "; "));
  }
  if (violations.empty() && unresolved.empty()) report.successes.push_back(rule.success);
}

}  // namespace

Json verify_assignment(const Classes& class_data, const Json& sep_data, const Json& join_data,
                       const std::vector<Record>& roster) {
  if (class_data.empty()) return {{"ok", false}, {"msg", "배정 결과가 없습니다."}};
  Report report;

  std::vector<std::string> duplicates;
  const Placement placed(class_data, duplicates);
  const std::vector<Record> unplaced = unplaced_students(roster, class_data);
  check_duplicates(duplicates, unplaced.empty(), report);
  check_unplaced(unplaced, report);
  check_spread(class_data, report);
  check_groups(sep_data, placed, SEPARATION, report);
  check_groups(join_data, placed, JOIN, report);

  return {{"ok", true},
          {"errors", std::move(report.errors)},
          {"warnings", std::move(report.warnings)},
          {"successes", std::move(report.successes)}};
}

}  // namespace hakgeup
