// Whatever the reader accepts, both writers must write, the state form must read back
// to the same text, and the wire form must be ASCII that reads back as well.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "json/json_reader.hpp"
#include "json/json_writer.hpp"

using namespace hakgeup;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Json value;
  try {
    value = parse_json(text);
  } catch (const JsonSyntaxError&) {
    return 0;
  }
  const std::string state = to_state_text(value);
  if (to_state_text(parse_json(state)) != state) std::abort();

  const std::string wire = to_wire_text(value);
  if (wire.empty() || wire.back() != '\n') std::abort();
  for (const char c : wire) {
    if (static_cast<unsigned char>(c) >= 0x80) std::abort();
  }
  parse_json(std::string_view(wire).substr(0, wire.size() - 1));
  return 0;
}
