/*
 * Brackets each change of the class lists: take_snapshot records class_data for undo before it,
 * and rebuilt_and_saved computes the result and saves afterwards.
 */
#include "app/class_list_change.hpp"

#include <memory>
#include <utility>

#include "app/persistence.hpp"

namespace hakgeup {

void take_snapshot(State& state) {
  auto snapshot = std::make_shared<Snapshot>();
  snapshot->classes = state.class_data;
  state.history.push_back(std::move(snapshot));
}

Json rebuilt_and_saved(State& state) {
  Json result = _get_result_data(state);
  save_configs(state);
  return result;
}

}  // namespace hakgeup
