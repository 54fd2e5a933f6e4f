/*
 * Rewrites the roster or result wire text only when the given records or class lists differ from
 * those it was last written from. Each method returns a reference to the kept member, which the
 * next call may replace.
 */
#include "app/endpoints/kept_wire_texts.hpp"

#include <utility>

#include "json/json_writer.hpp"

namespace hakgeup {

const std::string& KeptWireTexts::roster(const std::vector<Record>& students) {
  // The emptiness test matters on the first call: both vectors start empty and compare equal, so
  // an empty roster would otherwise return an unwritten text instead of "[]".
  if (students == roster_records_ && !roster_text_.empty()) return roster_text_;
  std::string text;
  text += '[';
  for (const Record& student : students) {
    if (&student != &students.front()) text += ',';
    append_wire_text(text, *student);
  }
  text += ']';
  roster_text_ = std::move(text);
  roster_records_ = students;
  return roster_text_;
}

const std::string& KeptWireTexts::result(const State& state) {
  if (state.class_data() == result_classes_ && !result_text_.empty()) return result_text_;
  result_text_.clear();
  append_wire_text(result_text_, state._get_result_data());
  result_classes_ = state.class_data();
  return result_text_;
}

}  // namespace hakgeup
