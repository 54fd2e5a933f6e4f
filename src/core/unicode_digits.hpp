// Decimal digit values of the Unicode decimal digits of every script.
#pragma once

namespace hakgeup {

// The digit value 0..9 of a Unicode decimal digit (general category Nd, such as
// "７" U+FF17 or the Arabic-Indic "٣"), or -1 for any other code point.
int unicode_digit_value(char32_t cp);

}  // namespace hakgeup
