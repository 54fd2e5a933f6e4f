// The roster and the assignment result in wire form, as replies carried them
// last, each kept with the records it was written from.
#pragma once

#include <string>
#include <vector>

#include "app/state/state.hpp"
#include "core/value.hpp"

namespace hakgeup {

// Records never change once read, so the same records in the same order give
// the same text: a reply that carries them again copies the kept text instead
// of writing it anew. Used under the state lock.
class KeptWireTexts {
 public:
  // The roster as a wire-form array of its records.
  const std::string& roster(const std::vector<Record>& students);
  // The assignment result of the state's class lists (State::_get_result_data).
  const std::string& result(const State& state);

 private:
  std::vector<Record> roster_records_;
  std::string roster_text_;
  Classes result_classes_;
  std::string result_text_;
};

}  // namespace hakgeup
