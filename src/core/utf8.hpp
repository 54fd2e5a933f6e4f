// Decoding one UTF-8 character, strictly: overlong forms, encoded surrogates and
// code points beyond U+10FFFF are refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hakgeup {

struct Utf8Char {
  char32_t code_point;
  int length;  // bytes taken; 0 when the bytes at the position are not valid UTF-8
};

inline Utf8Char decode_utf8(std::string_view text, size_t pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  auto continuation = [&](size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1};
  if (lead < 0xC2) return {0, 0};  // stray continuation byte or overlong two-byte form
  if (lead < 0xE0) {
    if (!continuation(pos + 1)) return {0, 0};
    return {static_cast<char32_t>((lead & 0x1F) << 6 | (byte(pos + 1) & 0x3F)), 2};
  }
  if (lead < 0xF0) {
    if (!continuation(pos + 1) || !continuation(pos + 2)) return {0, 0};
    const char32_t cp = (lead & 0x0F) << 12 | (byte(pos + 1) & 0x3F) << 6 | (byte(pos + 2) & 0x3F);
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
    return {cp, 3};
  }
  if (lead < 0xF5) {
    if (!continuation(pos + 1) || !continuation(pos + 2) || !continuation(pos + 3)) return {0, 0};
    const char32_t cp = (lead & 0x07) << 18 | (byte(pos + 1) & 0x3F) << 12 |
                        (byte(pos + 2) & 0x3F) << 6 | (byte(pos + 3) & 0x3F);
    if (cp < 0x10000 || cp > 0x10FFFF) return {0, 0};
    return {cp, 4};
  }
  return {0, 0};
}

// Appends the UTF-8 form of a code point (which must be a Unicode scalar value).
inline void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace hakgeup
