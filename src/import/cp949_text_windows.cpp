/*
 * Converts CP949 bytes to UTF-8 by way of UTF-16 with the Windows code-page calls, each made
 * twice: once to get the size, once to fill the buffer. Bytes that are not valid CP949 make the
 * first size query fail, which returns nullopt.
 */
#include <windows.h>

#include "import/cp949_text.hpp"

namespace hakgeup {

std::optional<std::string> cp949_to_utf8(std::string_view cp949) {
  // Empty input returns early, since a zero length makes the size query fail.
  if (cp949.empty()) return std::string();
  constexpr UINT KOREAN = 949;
  const int size = static_cast<int>(cp949.size());
  const int wide_size =
      MultiByteToWideChar(KOREAN, MB_ERR_INVALID_CHARS, cp949.data(), size, nullptr, 0);
  if (wide_size <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(wide_size), L'\0');
  MultiByteToWideChar(KOREAN, MB_ERR_INVALID_CHARS, cp949.data(), size, wide.data(), wide_size);
  const int utf8_size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(utf8_size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_size, out.data(), utf8_size, nullptr, nullptr);
  return out;
}

}  // namespace hakgeup
