/*
 * Wraps one XML part of the package and reads text the way workbooks store it. XmlPart owns the
 * bytes and parses them in place, so the document's strings point into bytes_ and live only as
 * long as the object. The lookup helpers match element and attribute names by their local name,
 * ignoring any prefix. element_text decodes "_xHHHH_" escapes after joining the text.
 */
#include "xlsx/xml_part.hpp"

#include <cstring>

#include "xlsx/workbook_format_error.hpp"

namespace hakgeup {

namespace {

// Whitespace-only text is kept where it is an element's only content: a cell
// holding " " must not read as empty.
constexpr unsigned PARSE_FLAGS = pugi::parse_minimal | pugi::parse_escapes | pugi::parse_eol |
                                 pugi::parse_cdata | pugi::parse_ws_pcdata_single;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of an "_xHHHH_" escape starting at `s[i]`, or -1.
int escape_at(const std::string& s, size_t i) {
  // Seven characters are needed: an underscore, a lower-case x, four hex digits and a closing
  // underscore; "_x0041_" gives 0x41.
  if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return -1;
  int unit = 0;
  for (size_t k = i + 2; k < i + 6; ++k) {
    int d = hex_digit(s[k]);
    if (d < 0) return -1;
    unit = unit * 16 + d;
  }
  return unit;
}

void append_utf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Four hex digits give at most 0xFFFF, and surrogates are filtered out before this call, so
    // three bytes cover every value that reaches here.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes "_xHHHH_" escapes of characters outside the surrogate range; any
// other text, surrogate escapes included, stays as written.
std::string decode_escapes(const std::string& s) {
  // Text without "_x" is returned as it is, with no second pass.
  if (s.find("_x") == std::string::npos) return s;
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    int unit = escape_at(s, i);
    if (unit >= 0 && (unit < 0xD800 || unit > 0xDFFF)) {
      append_utf8(out, static_cast<unsigned>(unit));
      i += 7;
    } else {
      out += s[i++];
    }
  }
  return out;
}

}  // namespace

XmlPart::XmlPart(std::string bytes, const std::string& part_name) : bytes_(std::move(bytes)) {
  pugi::xml_parse_result result =
      doc_.load_buffer_inplace(bytes_.data(), bytes_.size(), PARSE_FLAGS);
  // A part that parses but has no root element is refused, just like one that fails to parse.
  if (!result || !doc_.document_element()) {
    throw WorkbookFormatError("XML 형식이 잘못되었습니다(" + part_name + ")");
  }
}

bool has_local_name(const char* name, const char* local) {
  // Example: "x:row" and "row" both match "row"; the text after the last colon is compared.
  const char* colon = std::strrchr(name, ':');
  return std::strcmp(colon ? colon + 1 : name, local) == 0;
}

pugi::xml_node child_named(pugi::xml_node node, const char* local) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && has_local_name(c.name(), local)) return c;
  }
  return {};
}

pugi::xml_attribute attribute_named(pugi::xml_node node, const char* local) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    if (has_local_name(a.name(), local)) return a;
  }
  return {};
}

std::string element_text(pugi::xml_node node) {
  std::string text;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    // Child elements are not descended into; only the node's own text and CDATA are joined before
    // the escapes are decoded.
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
  }
  return decode_escapes(text);
}

std::string string_item_text(pugi::xml_node item) {
  std::string text;
  for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    // Text comes from the direct t children and from the t of each r run; other children are
    // skipped.
    if (has_local_name(c.name(), "t")) {
      text += element_text(c);
    } else if (has_local_name(c.name(), "r")) {
      text += element_text(child_named(c, "t"));
    }
  }
  return text;
}

}  // namespace hakgeup
