// The operations of the working state.
#include "app/state/state.hpp"

#include <algorithm>
#include <utility>

#include "app/state/persistence.hpp"
#include "core/assignment.hpp"
#include "core/result.hpp"

namespace hakgeup {

Json State::_get_result_data() {
  Json result = build_result(class_data);
  full_result = result.at("list");
  return result;
}

void State::replace_roster(std::string path, std::vector<Record> roster) {
  file_path = std::move(path);
  student_list = std::move(roster);
  class_data.clear();
  full_result = Json::array();
  history.clear();
  save_configs(*this);
}

Json State::assign(const std::vector<Record>& roster, int64_t classes) {
  // The state files never hold a number of classes apart from the class
  // lists, so an existing assignment keeps its own number should the run fail.
  if (class_data.empty()) num_classes = classes;
  class_data = run_assignment(roster, classes, sep_data, join_data);
  num_classes = classes;
  history.clear();
  return rebuilt_and_saved();
}

Json State::move_student(size_t from, size_t to,
                         const std::function<bool(const Record&)>& is_moved) {
  take_snapshot();
  ClassList& source = class_data[from];
  const auto found = std::find_if(source.begin(), source.end(), is_moved);
  if (found != source.end()) {
    Record student = *found;
    source.erase(found);
    class_data[to].push_back(std::move(student));
  }
  return rebuilt_and_saved();
}

Json State::reorder_classes(int64_t src, int64_t gap) {
  const auto count = static_cast<int64_t>(class_data.size());
  if (src >= 0 && src < count && gap >= 0 && gap <= count) {
    // Taking the class out first shifts the gaps behind it one place forward.
    const int64_t insert_at = src < gap ? gap - 1 : gap;
    if (insert_at != src) {
      take_snapshot();
      ClassList moved = std::move(class_data[src]);
      class_data.erase(class_data.begin() + src);
      class_data.insert(class_data.begin() + insert_at, std::move(moved));
    }
  }
  return rebuilt_and_saved();
}

Json State::replace_class_lists(Classes classes) {
  take_snapshot();
  class_data = std::move(classes);
  return rebuilt_and_saved();
}

Json State::undo() {
  if (!history.empty()) {
    class_data = history.back()->classes;
    history.pop_back();
  }
  return rebuilt_and_saved();
}

void State::replace_group_list(Json State::*list, Json entries) {
  this->*list = std::move(entries);
  save_configs(*this);
}

void State::clear_group_lists() {
  sep_data = Json::array();
  join_data = Json::array();
  save_configs(*this);
}

void State::take_snapshot() {
  auto snapshot = std::make_shared<Snapshot>();
  snapshot->classes = class_data;
  history.push_back(std::move(snapshot));
}

Json State::rebuilt_and_saved() {
  Json result = _get_result_data();
  save_configs(*this);
  return result;
}

}  // namespace hakgeup
