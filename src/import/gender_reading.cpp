/*
 * Maps trimmed gender words, lowercased with std::tolower, to "남" or "여", and any other word to
 * nullopt.
 */
#include "import/gender_reading.hpp"

#include <algorithm>
#include <cctype>

#include "core/value.hpp"

namespace hakgeup {

std::optional<std::string> read_gender(std::string_view text) {
  std::string word(trim(text));
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (word == "남" || word == "남자" || word == "m" || word == "male") return "남";
  if (word == "여" || word == "여자" || word == "f" || word == "female") return "여";
  return std::nullopt;
}

}  // namespace hakgeup
