#include "core/verification.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/groups_of.hpp"
#include "core/identity.hpp"
#include "core/score_spread.hpp"

namespace hakgeup {
namespace {

constexpr double SCORE_SPREAD_LIMIT = 15;
constexpr const char* ARROW = " \u279C ";

using Placement = std::unordered_map<Uid, int64_t, UidHash>;  // identity key → class number

std::string text_or_empty(const Json& record, std::string_view key) {
  const Json* value = field(record, key);
  return value ? value_text(*value) : std::string();
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += separator;
    text += parts[i];
  }
  return text;
}

// Records every student's class (a later placement replaces an earlier one) and
// describes each placement of a key that was already placed.
Placement place_students(const Classes& class_data, std::vector<std::string>& duplicates) {
  Placement all_assigned;
  for (size_t c = 0; c < class_data.size(); ++c) {
    for (const Record& r : class_data[c]) {
      if (!r->is_object()) throw UserError("배정 결과의 학생 정보가 올바르지 않습니다.");
      auto [slot, is_new] = all_assigned.try_emplace(uid(*r));
      if (!is_new) {
        duplicates.push_back(text_or_empty(*r, "이름") + "(기존 " + text_or_empty(*r, "반") +
                             "반 " + text_or_empty(*r, "번호") + "번)");
      }
      slot->second = static_cast<int64_t>(c + 1);
    }
  }
  return all_assigned;
}

void check_duplicates(const std::vector<std::string>& duplicates, Json& errors, Json& successes) {
  if (!duplicates.empty()) {
    errors.push_back("(중복 배정) 동일 인물이 여러 반에 중복 배정되었습니다: " +
                     joined(duplicates, ", "));
  } else {
    successes.push_back("(중복 배정) 모든 학생이 중복 없이 1개 반에 잘 배정되었습니다.");
  }
}

void check_spread(const Classes& class_data, Json& warnings, Json& successes) {
  const ScoreSpread spread = score_spread(class_data);
  if (spread.difference.value > SCORE_SPREAD_LIMIT) {
    warnings.push_back("(성적 편차) 최고 평균(" + one_decimal_text(spread.highest) +
                       "점)과 최저 평균(" + one_decimal_text(spread.lowest) + "점)의 차이가 " +
                       one_decimal_text(spread.difference) + "점으로 기준치(15점)를 초과합니다.");
  } else {
    successes.push_back("(성적 편차) 반별 성적 평균 편차가 안정적입니다. (최대 편차 " +
                        one_decimal_text(spread.difference) + "점)");
  }
}

// The classes a group's placed entries reached, in the order first reached, each
// with the entries' own names in entry order.
using GroupPlacement = std::vector<std::pair<int64_t, std::vector<std::string>>>;

GroupPlacement place_group(const Group& group, const Placement& all_assigned) {
  GroupPlacement placement;
  for (const Json* entry : group.entries) {
    auto placed = all_assigned.find(uid(*entry));
    if (placed == all_assigned.end()) continue;
    auto slot = std::find_if(placement.begin(), placement.end(),
                             [&](const auto& p) { return p.first == placed->second; });
    if (slot == placement.end()) slot = placement.insert(placement.end(), {placed->second, {}});
    slot->second.push_back(text_or_empty(*entry, "이름"));
  }
  return placement;
}

std::vector<std::string> separation_violations(const Group& group, const Placement& all_assigned) {
  std::vector<std::string> violations;
  std::string shown = value_text(group.id());
  for (const auto& [number, names] : place_group(group, all_assigned)) {
    if (names.size() < 2) continue;
    violations.push_back(shown + "그룹(" + joined(names, ", ") + ")" + ARROW +
                         std::to_string(number) + "반에 함께 배정됨");
  }
  return violations;
}

std::vector<std::string> join_violations(const Group& group, const Placement& all_assigned) {
  GroupPlacement placement = place_group(group, all_assigned);
  if (placement.size() < 2) return {};
  std::vector<std::string> details;
  for (const auto& [number, names] : placement) {
    details.push_back(std::to_string(number) + "반(" + joined(names, ", ") + ")");
  }
  return {value_text(group.id()) + "그룹" + ARROW + joined(details, ", ") + "로 흩어짐"};
}

// Appends the error with every violation of the list's groups, or the success
// text when there is none. A null or empty list adds nothing.
using ViolationsOf = std::vector<std::string> (*)(const Group&, const Placement&);

void check_groups(const Json& group_list, const Placement& all_assigned, ViolationsOf violations_of,
                  const char* error_lead, const char* success, Json& errors, Json& successes) {
  std::vector<Group> groups = groups_of(group_list);
  if (!group_list.is_array() || group_list.empty()) return;
  std::vector<std::string> violations;
  for (const Group& group : groups) {
    for (std::string& v : violations_of(group, all_assigned)) violations.push_back(std::move(v));
  }
  if (!violations.empty()) {
    errors.push_back(std::string(error_lead) + joined(violations, "; "));
  } else {
    successes.push_back(success);
  }
}

}  // namespace

Json verify_assignment(const Classes& class_data, const Json& sep_data, const Json& join_data) {
  if (class_data.empty()) return {{"ok", false}, {"msg", "배정 결과가 없습니다."}};
  Json errors = Json::array(), warnings = Json::array(), successes = Json::array();

  std::vector<std::string> duplicates;
  Placement all_assigned = place_students(class_data, duplicates);
  check_duplicates(duplicates, errors, successes);
  check_spread(class_data, warnings, successes);
  check_groups(sep_data, all_assigned, separation_violations,
               "(분리 그룹) 떼어놔야 할 학생들이 같은 반에 배정되었습니다: ",
               "(분리 그룹) 분리 그룹 설정이 완벽하게 적용되었습니다.", errors, successes);
  check_groups(join_data, all_assigned, join_violations,
               "(통합 그룹) 같이 있어야 할 학생들이 찢어졌습니다: ",
               "(통합 그룹) 통합 그룹 설정이 완벽하게 적용되었습니다.", errors, successes);

  return {{"ok", true}, {"errors", errors}, {"warnings", warnings}, {"successes", successes}};
}

}  // namespace hakgeup
