#include "core/assignment.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/engine_class_sums.hpp"
#include "core/engine_roster.hpp"
#include "core/groups_of.hpp"
#include "core/score_spread.hpp"

namespace hakgeup {
namespace {

constexpr int HEADCOUNT_PASSES = 1000;
constexpr int SCORE_PASSES = 300;
constexpr size_t NO_CLASS = std::numeric_limits<size_t>::max();

// One call of the engine: the prepared roster and the class lists being built,
// as student numbers of the roster.
class Engine {
 public:
  Engine(const std::vector<Record>& student_list, size_t num_classes, std::ostream& diagnostics)
      : roster_(student_list),
        students_(roster_.students()),
        classes_(num_classes),
        assigned_(roster_.key_count()),
        fixed_(roster_.key_count()),
        diagnostics_(diagnostics) {}

  // Each join group goes whole into the class that was smallest when its turn came.
  void place_join_groups(const Json& join_data) {
    for (const Group& group : groups_of(join_data)) {
      size_t target = first_in_size_order({});
      for (const Json* entry : group.entries) {
        std::optional<size_t> student = matched_student(*entry, "[통합]");
        if (student && !assigned_[students_[*student].key]) place_fixed(*student, target);
      }
    }
  }

  // The members of each separation group go to different classes while classes last.
  void place_separation_groups(const Json& sep_data) {
    for (const Group& group : groups_of(sep_data)) {
      std::vector<char> used_classes_in_group(classes_.size());
      for (const Json* entry : group.entries) {
        std::optional<size_t> student = matched_student(*entry, "[분리]");
        if (!student || assigned_[students_[*student].key]) continue;
        size_t target = first_in_size_order(used_classes_in_group);
        place_fixed(*student, target);
        used_classes_in_group[target] = 1;
      }
    }
  }

  // Everybody else with a gender of "남" or "여", best score first, into the
  // smallest class; students sharing a name avoid each other's classes.
  void place_everyone_else() {
    std::vector<std::vector<char>> name_assigned_classes = classes_taken_by_shared_names();
    for (size_t s = 0; s < students_.size(); ++s) {
      const EngineStudent& student = students_[s];
      if (assigned_[student.key] || student.gender == Gender::OTHER) continue;
      size_t target;
      if (student.shares_name) {
        std::vector<char>& taken = name_assigned_classes[student.name];
        target = first_in_size_order(taken);
        taken[target] = 1;
      } else {
        target = first_in_size_order({});
      }
      classes_[target].push_back(s);
      assigned_[student.key] = 1;
    }
  }

  // Moves the first movable student of the largest class to the smallest one
  // until the sizes differ by at most one.
  void balance_headcount() {
    for (int pass = 0; pass < HEADCOUNT_PASSES; ++pass) {
      size_t largest = 0, smallest = 0;
      for (size_t c = 1; c < classes_.size(); ++c) {
        if (classes_[c].size() > classes_[largest].size()) largest = c;
        if (classes_[c].size() < classes_[smallest].size()) smallest = c;
      }
      if (classes_[largest].size() - classes_[smallest].size() <= 1) return;
      std::vector<size_t>& from = classes_[largest];
      auto movable = std::find_if(from.begin(), from.end(),
                                  [&](size_t s) { return !fixed_[students_[s].key]; });
      if (movable == from.end()) return;
      classes_[smallest].push_back(*movable);
      from.erase(movable);
    }
  }

  // Swaps a student above the average of the highest class with one of the same
  // gender below the average of the lowest class until the averages lie within
  // the limit. A swap changes two classes, so only their averages are taken again.
  void balance_scores() {
    std::vector<double> scores;
    scores.reserve(students_.size());
    for (const EngineStudent& student : students_) scores.push_back(student.score);
    ClassSums sums(scores, classes_.size());
    std::vector<double> averages(classes_.size());
    for (size_t c = 0; c < classes_.size(); ++c) {
      for (size_t s : classes_[c]) sums.add(c, s);
      averages[c] = sums.mean(c);
    }
    for (int pass = 0; pass < SCORE_PASSES; ++pass) {
      size_t high = 0, low = 0;
      for (size_t c = 1; c < classes_.size(); ++c) {
        if (averages[c] > averages[high]) high = c;
        if (averages[c] < averages[low]) low = c;
      }
      if (averages[high] - averages[low] <= SCORE_SPREAD_LIMIT) return;
      std::optional<std::pair<size_t, size_t>> swapped =
          swap_pair(high, averages[high], low, averages[low]);
      // A pass that finds no pair changes nothing, and neither would any later pass.
      if (!swapped) return;
      auto [h, l] = *swapped;
      sums.remove(high, h);
      sums.add(low, h);
      sums.remove(low, l);
      sums.add(high, l);
      averages[high] = sums.mean(high);
      averages[low] = sums.mean(low);
    }
  }

  // The students the placement phases passed over, in score order. Balancing
  // only moves placed students, so these stay out whatever it does.
  std::vector<LeftOutStudent> left_out() const {
    std::vector<char> placed(students_.size());
    for (const std::vector<size_t>& members : classes_) {
      for (size_t s : members) placed[s] = 1;
    }
    std::vector<LeftOutStudent> passed_over;
    for (size_t s = 0; s < students_.size(); ++s) {
      if (placed[s]) continue;
      const EngineStudent& student = students_[s];
      passed_over.push_back({student.record, assigned_[student.key] ? LeftOutReason::SAME_IDENTITY
                                                                    : LeftOutReason::GENDER});
    }
    return passed_over;
  }

  Classes class_lists() const {
    Classes result(classes_.size());
    for (size_t c = 0; c < classes_.size(); ++c) {
      result[c].reserve(classes_[c].size());
      for (size_t s : classes_[c]) result[c].push_back(students_[s].record);
    }
    return result;
  }

 private:
  // The roster student an entry names, or none after the diagnostic line when it
  // names none or several.
  std::optional<size_t> matched_student(const Json& entry, std::string_view tag) {
    RecordMatch match = roster_.match(entry);
    if (match.count == 1) return match.first;
    diagnostics_ << tag << " '" << text_or_empty(entry, "이름") << "' 매칭 " << match.count
                 << "명 → 건너뜀\n";
    return std::nullopt;
  }

  void place_fixed(size_t student, size_t target) {
    classes_[target].push_back(student);
    assigned_[students_[student].key] = 1;
    fixed_[students_[student].key] = 1;
  }

  // The smallest class (lowest index on ties) among those not marked in
  // `excluded`, or among all classes when every class is marked.
  size_t first_in_size_order(const std::vector<char>& excluded) const {
    size_t best = NO_CLASS;
    for (size_t c = 0; c < classes_.size(); ++c) {
      bool open = excluded.empty() || !excluded[c];
      if (open && (best == NO_CLASS || classes_[c].size() < classes_[best].size())) best = c;
    }
    return best == NO_CLASS ? first_in_size_order({}) : best;
  }

  // For every name on more than one roster row, the classes that already hold a
  // student with the identity key of one of those rows; by name number.
  std::vector<std::vector<char>> classes_taken_by_shared_names() const {
    std::vector<size_t> class_of_key(roster_.key_count(), NO_CLASS);
    for (size_t c = 0; c < classes_.size(); ++c) {
      for (size_t s : classes_[c]) {
        if (class_of_key[students_[s].key] == NO_CLASS) class_of_key[students_[s].key] = c;
      }
    }
    std::vector<std::vector<char>> taken(roster_.name_count());
    for (const EngineStudent& student : students_) {
      if (!student.shares_name) continue;
      std::vector<char>& classes = taken[student.name];
      classes.resize(classes_.size());
      if (size_t c = class_of_key[student.key]; c != NO_CLASS) classes[c] = 1;
    }
    return taken;
  }

  // Moves the first movable student of the given gender above the high class's
  // average to the low class and the first one below the low class's average
  // the other way, trying "남" before "여". Gives the two students moved.
  std::optional<std::pair<size_t, size_t>> swap_pair(size_t high, double high_average, size_t low,
                                                     double low_average) {
    for (Gender gender : {Gender::MALE, Gender::FEMALE}) {
      auto h = find_movable(high, gender, [&](double score) { return score > high_average; });
      auto l = find_movable(low, gender, [&](double score) { return score < low_average; });
      if (h == classes_[high].end() || l == classes_[low].end()) continue;
      size_t h_student = *h, l_student = *l;
      classes_[high].erase(h);
      classes_[low].erase(l);
      classes_[low].push_back(h_student);
      classes_[high].push_back(l_student);
      return std::pair{h_student, l_student};
    }
    return std::nullopt;
  }

  template <class ScoreTest>
  std::vector<size_t>::iterator find_movable(size_t c, Gender gender, ScoreTest score_test) {
    return std::find_if(classes_[c].begin(), classes_[c].end(), [&](size_t s) {
      const EngineStudent& student = students_[s];
      return !fixed_[student.key] && student.gender == gender && score_test(student.score);
    });
  }

  EngineRoster roster_;
  const std::vector<EngineStudent>& students_;
  std::vector<std::vector<size_t>> classes_;
  std::vector<char> assigned_;  // by identity key number
  std::vector<char> fixed_;     // by identity key number: placed by a group
  std::ostream& diagnostics_;
};

}  // namespace

namespace {

// Checks the inputs and runs the placement phases; the balancing phases are
// left to the caller.
void place(Engine& engine, const Json& sep_data, const Json& join_data) {
  engine.place_join_groups(join_data);
  engine.place_separation_groups(sep_data);
  engine.place_everyone_else();
}

void check_inputs(const std::vector<Record>& student_list, int64_t num_classes) {
  if (num_classes <= 0) throw UserError("학급 수는 1 이상이어야 합니다.");
  if (student_list.empty()) throw UserError("학생 명단이 없습니다.");
}

void balance(Engine& engine) {
  engine.balance_headcount();
  engine.balance_scores();
}

// The engine's left-out students (in score order) in roster order.
std::vector<LeftOutStudent> in_roster_order(const std::vector<Record>& student_list,
                                            const std::vector<LeftOutStudent>& left_out) {
  std::unordered_map<const Json*, LeftOutReason> reason_of;
  for (const auto& [student, reason] : left_out) reason_of.emplace(student.get(), reason);
  std::vector<LeftOutStudent> ordered;
  for (const Record& student : student_list) {
    const auto found = reason_of.find(student.get());
    if (found != reason_of.end()) ordered.push_back({student, found->second});
  }
  return ordered;
}

std::string too_many_classes_text(int64_t classes, size_t roster_size, size_t left_out) {
  const size_t placeable = roster_size - left_out;
  if (placeable == 0) {
    return "배정할 수 있는 학생이 없습니다. 명단의 학생 " + std::to_string(roster_size) +
           "명 모두 성별이 '남'이나 '여'가 아니고 분리·통합 그룹에도 없습니다. "
           "명단 파일의 성별을 '남' 또는 '여'로 고친 뒤 다시 불러오세요.";
  }
  const std::string count = std::to_string(placeable);
  std::string students = "학생 수(" + count + "명)";
  if (left_out > 0) {
    students = "배정할 수 있는 학생 수(" + count + "명, 명단의 " + std::to_string(roster_size) +
               "명 중 " + std::to_string(left_out) + "명은 어느 반에도 배정되지 않음)";
  }
  return "학급 수(" + std::to_string(classes) + "개)가 " + students + "보다 많습니다. " + count +
         " 이하로 입력하세요.";
}

}  // namespace

TooManyClassesError::TooManyClassesError(int64_t classes, size_t roster_size, size_t left_out)
    : UserError(too_many_classes_text(classes, roster_size, left_out)),
      placeable(roster_size - left_out) {}

Classes run_assignment(const std::vector<Record>& student_list, int64_t num_classes,
                       const Json& sep_data, const Json& join_data, std::ostream& diagnostics) {
  check_inputs(student_list, num_classes);
  Engine engine(student_list, static_cast<size_t>(num_classes), diagnostics);
  place(engine, sep_data, join_data);
  balance(engine);
  return engine.class_lists();
}

Assignment assign_students(const std::vector<Record>& student_list, int64_t num_classes,
                           const Json& sep_data, const Json& join_data, std::ostream& diagnostics) {
  check_inputs(student_list, num_classes);
  Engine engine(student_list, static_cast<size_t>(num_classes), diagnostics);
  place(engine, sep_data, join_data);
  std::vector<LeftOutStudent> left_out = in_roster_order(student_list, engine.left_out());
  if (static_cast<size_t>(num_classes) > student_list.size() - left_out.size()) {
    throw TooManyClassesError(num_classes, student_list.size(), left_out.size());
  }
  balance(engine);
  return {engine.class_lists(), std::move(left_out)};
}

std::vector<LeftOutStudent> left_out_students(const std::vector<Record>& student_list,
                                              const Json& sep_data, const Json& join_data) {
  if (student_list.empty()) return {};
  // Who is placed does not depend on the number of classes: one class will do.
  std::ostream silent(nullptr);
  Engine engine(student_list, 1, silent);
  place(engine, sep_data, join_data);
  return in_roster_order(student_list, engine.left_out());
}

}  // namespace hakgeup
