/*
 * Classifies a record by "성별": only a string exactly "남" or "여" gives a gender; anything else
 * gives OTHER.
 */
#include "core/gender.hpp"

#include <string>

namespace hakgeup {

Gender gender_of(const Json& record) {
  const Json* value = field(record, "성별");
  if (value && value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    if (text == "남") return Gender::MALE;
    if (text == "여") return Gender::FEMALE;
  }
  return Gender::OTHER;
}

}  // namespace hakgeup
