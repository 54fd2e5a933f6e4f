// The operations of the working state.
#include "app/state.hpp"

#include "core/result.hpp"

namespace hakgeup {

Json _get_result_data(State& state) {
  Json result = build_result(state.class_data);
  state.full_result = result.at("list");
  return result;
}

}  // namespace hakgeup
