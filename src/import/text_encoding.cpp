/*
 * Turns the bytes of a text file into UTF-8 by trying encodings in a fixed order. A byte order
 * mark picks UTF-8 or UTF-16 outright. Otherwise bytes that decode wholly as UTF-8 are kept, and
 * only then is CP949 tried. UTF-16 is converted one code unit at a time, joining surrogate pairs.
 */
#include "import/text_encoding.hpp"

#include "core/utf8.hpp"
#include "import/cp949_text.hpp"
#include "xlsx/workbook_format_error.hpp"

namespace hakgeup {

namespace {

constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";
constexpr std::string_view UTF16LE_MARK = "\xFF\xFE";
constexpr std::string_view UTF16BE_MARK = "\xFE\xFF";

bool is_utf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const int length = decode_utf8(text, pos).length;
    if (length == 0) return false;
    pos += static_cast<size_t>(length);
  }
  return true;
}

std::string from_utf16(std::string_view bytes, bool little_endian) {
  auto unit = [&](size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return little_endian ? (b << 8 | a) : (a << 8 | b);
  };
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // A pair such as D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    // A high surrogate without a following low one, or a lone low one, is still in the surrogate
    // range here and rejects the file.
    if (cp >= 0xD800 && cp <= 0xDFFF) throw WorkbookFormatError("글자 인코딩이 잘못된 파일입니다");
    append_utf8(out, cp);
  }
  return out;
}

}  // namespace

std::string utf8_text_of(std::string_view bytes) {
  if (bytes.starts_with(UTF8_MARK))
    bytes.remove_prefix(UTF8_MARK.size());
  else if (bytes.starts_with(UTF16LE_MARK))
    return from_utf16(bytes.substr(2), true);
  else if (bytes.starts_with(UTF16BE_MARK))
    return from_utf16(bytes.substr(2), false);
  // UTF-8 is tested before CP949, so text that decodes as UTF-8 without a mark is returned
  // unchanged.
  if (is_utf8(bytes)) return std::string(bytes);
  if (std::optional<std::string> text = cp949_to_utf8(bytes)) return *text;
  throw WorkbookFormatError("글자 인코딩을 알 수 없는 파일입니다. UTF-8이나 CP949로 저장해 주세요");
}

}  // namespace hakgeup
