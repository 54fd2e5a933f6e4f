// Text in CP949, the encoding Korean Windows and Excel save text files in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hakgeup {

// The UTF-8 form of CP949 text, or nullopt when the bytes are not CP949.
std::optional<std::string> cp949_to_utf8(std::string_view cp949);

}  // namespace hakgeup
