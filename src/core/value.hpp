// Cell values: the four kinds a roster field can hold and their two text forms.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hakgeup {

// A cell value is a scalar Json: text (string), whole number (number_integer or
// number_unsigned), decimal number (number_float) or truth value (boolean).
// A record (student record, group entry, result row) is a Json object whose
// members keep their order.
using Json = nlohmann::ordered_json;

// Student records never change once built, so lists share them.
using Record = std::shared_ptr<const Json>;
using ClassList = std::vector<Record>;
using Classes = std::vector<ClassList>;  // class 1 first

// An error whose message is meant for the user (Korean, shown as "msg").
class UserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The member `key` of a record, or nullptr when the record lacks it (or is no object).
const Json* field(const Json& record, std::string_view key);

// Whether `v` is an array whose every item is an object: a list of records.
bool is_list_of_objects(const Json& v);

// Value text: text as itself, whole numbers in decimal digits, decimal numbers
// in their shortest round-trip form ("95.0", "1e-05", "1e+16", "-0.0"),
// truth values "True"/"False". null gives "" ; arrays and objects their compact JSON text.
std::string value_text(const Json& v);
// The value text of a decimal number alone ("inf", "-inf" and "nan" when not finite).
std::string decimal_text(double d);
void append_decimal_text(std::string& out, double d);
// The value text of v without copying a text value: a view of v's own string when v
// is text, else of `buffer`, which then holds the value text.
std::string_view value_text_view(const Json& v, std::string& buffer);

// White space as the roster rules define it (U+0009..U+000D, U+001C..U+001F, U+0020,
// U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
std::string_view trim(std::string_view utf8);
// The value text with surrounding white space removed.
std::string trimmed_text(const Json& v);

// The value text of the record's field `key`; empty when the record lacks it.
std::string text_or_empty(const Json& record, std::string_view key);

}  // namespace hakgeup
