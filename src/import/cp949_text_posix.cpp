#include <iconv.h>

#include "import/cp949_text.hpp"

namespace hakgeup {

std::optional<std::string> cp949_to_utf8(std::string_view cp949) {
  iconv_t converter = iconv_open("UTF-8", "CP949");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(cp949.size() * 3 / 2 + 16, '\0');
  char* in_ptr = const_cast<char*>(cp949.data());
  size_t in_left = cp949.size();
  char* out_ptr = out.data();
  size_t out_left = out.size();
  // Two CP949 bytes make three UTF-8 bytes and one ASCII byte one, so the
  // output never outgrows its first size.
  const size_t converted = iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(converter);
  if (converted == static_cast<size_t>(-1) || in_left != 0) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace hakgeup
