// The UTF-8 text of a text file, whatever encoding a teacher's program saved it in.
#pragma once

#include <string>
#include <string_view>

namespace hakgeup {

// UTF-8 with or without its byte order mark, UTF-16 with its mark (Excel's
// "유니코드 텍스트"), or CP949 (Korean Excel's CSV). Throws
// WorkbookFormatError when the bytes are none of these.
std::string utf8_text_of(std::string_view bytes);

}  // namespace hakgeup
