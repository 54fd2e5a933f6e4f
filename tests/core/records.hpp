// Building student records and reading names back, for the tests of the core.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/value.hpp"

namespace hakgeup::testing {

using Names = std::vector<std::vector<std::string>>;

// A record from its JSON text or value, e.g. R"({"반":1,"번호":2,"이름":"가"})".
inline Record rec(const char* json) {
  return std::make_shared<const Json>(Json::parse(json));
}
inline Record rec(Json json) {
  return std::make_shared<const Json>(std::move(json));
}

// The value text of each record's "이름", empty where it has none.
inline std::vector<std::string> names_of(const std::vector<Record>& records) {
  std::vector<std::string> names;
  for (const Record& r : records) {
    const Json* name = field(*r, "이름");
    names.push_back(name ? value_text(*name) : "");
  }
  return names;
}

// The names in each class, class 1 first.
inline Names names_of(const Classes& classes) {
  Names names;
  for (const ClassList& c : classes) names.push_back(names_of(c));
  return names;
}

}  // namespace hakgeup::testing
