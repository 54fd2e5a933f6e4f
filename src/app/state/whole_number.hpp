// The rules by which a JSON value counts as a whole number: as a stored file
// holds one, as the page sends a class number or position, and as the page may
// spell a number of classes or a window's place and size.
#pragma once

#include <cstdint>
#include <optional>

#include "core/value.hpp"

namespace hakgeup {

// The value when it is a whole number that fits 64 bits; nullopt for anything
// else (decimal number, text, truth value, null, array, object).
std::optional<int64_t> whole_number(const Json& value);

// A whole number of at most 2^53 - 1 in size, the largest the page (JavaScript)
// sends exactly; nullopt for anything else. Class numbers and positions beyond
// it are refused rather than computed with.
std::optional<int64_t> safe_whole_number(const Json& value);

// A value as a whole number: whole numbers as they are, decimal numbers
// cut toward zero, true 1 and false 0, a text of decimal digits with an optional
// sign and white space around it. Anything else throws std::invalid_argument.
int64_t to_whole_number(const Json& value);

}  // namespace hakgeup
