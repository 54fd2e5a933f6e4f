// The operations of the working state.
#include "app/state/state.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/state/persistence.hpp"
#include "core/assignment.hpp"
#include "core/hand_move.hpp"
#include "core/result.hpp"

namespace hakgeup {

const Json& State::group_list(GroupListKind kind) const {
  return kind == GroupListKind::separation ? sep_data_ : join_data_;
}

Json& State::group_list_field(GroupListKind kind) {
  return kind == GroupListKind::separation ? sep_data_ : join_data_;
}

Json State::_get_result_data() const {
  Classes in_name_order = class_data_;  // already in name order: the sort keeps it
  return build_result(in_name_order);
}

void State::replace_roster(std::string path, std::vector<Record> roster, Json import_choices) {
  file_path_ = std::move(path);
  import_choices_ = std::move(import_choices);
  // An empty list of merged scores drops the scores merged into the old roster; merge_scores then
  // ends the assignment and saves.
  merge_scores(std::move(roster), {});
}

void State::merge_scores(std::vector<Record> roster, std::vector<Record> merged_scores) {
  student_list_ = std::move(roster);
  merged_scores_ = std::move(merged_scores);
  // Class lists, result rows, history and redo all go together, so no undo can bring back lists of
  // a roster that is gone.
  class_data_.clear();
  full_result_ = Json::array();
  history_.clear();
  redo_.clear();
  save();
}

Json State::assign(const std::vector<Record>& roster, int64_t classes, bool replaces_roster,
                   std::vector<LeftOutStudent>& left_out) {
  // The engine runs before any field is touched, so if it throws the state and its files stay as
  // they were.
  Assignment assignment = assign_students(roster, classes, sep_data_, join_data_);
  class_data_ = std::move(assignment.classes);
  left_out = std::move(assignment.left_out);
  if (replaces_roster) student_list_ = roster;
  num_classes_ = classes;
  history_.clear();
  redo_.clear();
  return rebuilt_and_saved();
}

Json State::move_student(size_t from, size_t to,
                         const std::function<bool(const Record&)>& is_moved) {
  // The snapshot is taken before the search, so when nobody matches, the history still gains an
  // entry equal to the current lists.
  take_snapshot();
  ClassList& source = class_data_[from];
  const auto found = std::find_if(source.begin(), source.end(), is_moved);
  if (found != source.end()) {
    // The record is copied out before erase, because erase invalidates `found`.
    Record student = *found;
    source.erase(found);
    class_data_[to].push_back(std::move(student));
  }
  return rebuilt_and_saved();
}

Json State::reorder_classes(int64_t src, int64_t gap) {
  const auto count = static_cast<int64_t>(class_data_.size());
  if (src >= 0 && src < count && gap >= 0 && gap <= count) {
    // Taking the class out first shifts the gaps behind it one place forward.
    const int64_t insert_at = src < gap ? gap - 1 : gap;
    if (insert_at != src) {
      take_snapshot();
      ClassList moved = std::move(class_data_[src]);
      class_data_.erase(class_data_.begin() + src);
      class_data_.insert(class_data_.begin() + insert_at, std::move(moved));
    }
  }
  return rebuilt_and_saved();
}

Json State::replace_class_lists(Classes classes) {
  take_snapshot();
  class_data_ = std::move(classes);
  return rebuilt_and_saved();
}

Json State::undo() {
  if (!history_.empty()) {
    // The entry holds the snapshot pointer itself and the lists being left; back() must be read
    // before pop_back.
    redo_.push_back({history_.back(), class_data_});
    class_data_ = history_.back()->classes();
    history_.pop_back();
  }
  return rebuilt_and_saved();
}

// The snapshot goes back into the history as it was: the undo history, and
// with it the assignment cache, is what it was before the undo.
Json State::redo() {
  if (!redo_.empty()) {
    UndoneChange change = std::move(redo_.back());
    redo_.pop_back();
    // No new snapshot is made and redo_ is not cleared, so the remaining undone changes stay
    // available.
    history_.push_back(std::move(change.before));
    class_data_ = std::move(change.after);
  }
  return rebuilt_and_saved();
}

std::vector<Record> State::hand_moved_students() const {
  std::vector<Record> moved;
  for (size_t step = 0; step < history_.size(); ++step) {
    // Each snapshot is paired with the state after it: the next snapshot, or the current lists for
    // the newest. With history [A, B] and current C, it compares A with B, then B with C.
    const Classes& after = step + 1 < history_.size() ? history_[step + 1]->classes() : class_data_;
    const std::optional<Record> student = moved_student(history_[step]->classes(), after);
    // A student moved twice is kept once, at the position of the first move.
    if (student && std::find(moved.begin(), moved.end(), *student) == moved.end()) {
      moved.push_back(*student);
    }
  }
  return moved;
}

void State::replace_group_list(GroupListKind kind, Json entries) {
  group_list_field(kind) = std::move(entries);
  save();
}

void State::clear_group_lists() {
  sep_data_ = Json::array();
  join_data_ = Json::array();
  save();
}

void State::reload() {
  // Reading now would replace changes that only memory holds with the older file contents.
  if (!save_error_) load_configs(*this);
}

void State::add_file_notice(std::string notice) {
  file_notices_.push_back(std::move(notice));
}

std::vector<std::string> State::take_file_notices() {
  // exchange leaves the list empty, so each notice is handed over once.
  return std::exchange(file_notices_, {});
}

void State::restore_group_list(GroupListKind kind, Json entries) {
  group_list_field(kind) = std::move(entries);
}

void State::restore_roster(StoredRoster roster) {
  file_path_ = std::move(roster.file_path);
  student_list_ = std::move(roster.student_list);
  import_choices_ = std::move(roster.import_choices);
  merged_scores_ = std::move(roster.merged_scores);
}

void State::restore_assignment(StoredAssignment assignment) {
  // Compared before anything is moved out of `assignment`.
  const bool same_lists = assignment.class_data == class_data_;
  // Class lists that this state holds already keep their result rows: a
  // reload that finds the file as this state last wrote it builds nothing.
  if (!same_lists) {
    // The result is built from the incoming lists before any field changes, so a score error
    // thrown here leaves the state as it was.
    Json result = build_result(assignment.class_data);
    class_data_ = std::move(assignment.class_data);
    full_result_ = std::move(result.at("list"));
  }
  // Undone changes follow only the class lists and history they came from.
  if (!same_lists || assignment.history != history_) redo_.clear();
  // The number of classes and the history are taken from the file in every case, even when the
  // lists are the same.
  num_classes_ = assignment.num_classes;
  history_ = std::move(assignment.history);
}

// A new change: the undone ones can no longer be made again.
void State::take_snapshot() {
  // The snapshot copies the class lists, which share their records with class_data.
  history_.push_back(std::make_shared<const Snapshot>(class_data_));
  redo_.clear();
}

Json State::rebuild() {
  Json result = build_result(class_data_);
  // Copied rather than moved, because the whole result is returned to the caller.
  full_result_ = result.at("list");
  return result;
}

Json State::rebuilt_and_saved() {
  Json result = rebuild();
  save();
  return result;
}

void State::save() {
  // A successful save stores nullopt and so clears an earlier error.
  save_error_ = save_configs(*this);
}

}  // namespace hakgeup
