// Reading the genders teachers write: 남자, M, female, …
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hakgeup {

// "남" for 남, 남자, M and male, "여" for 여, 여자, F and female (Latin letters
// in any case), after trimming; nullopt for anything else.
std::optional<std::string> read_gender(std::string_view text);

}  // namespace hakgeup
