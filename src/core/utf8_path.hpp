// File names as UTF-8 text. A std::filesystem::path made from a std::string
// reads its bytes in the system's narrow encoding, which on Windows is not
// UTF-8 (GCC 12 even takes each byte for a character of its own); made from
// UTF-8 code units it reads them as UTF-8 on every system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hakgeup {

inline std::filesystem::path utf8_path(std::string_view text) {
  return std::filesystem::path(
      std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

inline std::string utf8_text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace hakgeup
