// Reading JSON text (state files, request bodies) into values.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "core/value.hpp"

namespace hakgeup {

class JsonSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text whose value would take more memory than its reader allows.
class JsonTooLarge : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Strict UTF-8 (a byte-order mark is refused), member order kept, a number with
// fraction or exponent is decimal and one without is whole (too large: error),
// NaN/Infinity/-Infinity read as non-finite decimals, nesting bounded.
// Throws JsonSyntaxError with a message that says where the text went wrong,
// and JsonTooLarge when the value would take more than `max_value_bytes` of
// memory (counted as the containers and texts it allocates).
Json parse_json(std::string_view text, size_t max_value_bytes = SIZE_MAX);

}  // namespace hakgeup
