// XML parts of a workbook package: parsing and namespace-blind navigation.
#pragma once

#include <pugixml.hpp>
#include <string>

namespace hakgeup {

// One XML part parsed in place; the document points into the bytes it keeps.
class XmlPart {
 public:
  // Throws WorkbookFormatError naming `part_name` when the XML is malformed.
  XmlPart(std::string bytes, const std::string& part_name);
  XmlPart(const XmlPart&) = delete;
  XmlPart& operator=(const XmlPart&) = delete;

  pugi::xml_node root() const { return doc_.document_element(); }

 private:
  std::string bytes_;
  pugi::xml_document doc_;
};

// Producers differ in namespace prefixes ("x:sheetData", "sheetData"), so
// elements and attributes are matched by their local name alone.
bool has_local_name(const char* name, const char* local);
pugi::xml_node child_named(pugi::xml_node node, const char* local);
pugi::xml_attribute attribute_named(pugi::xml_node node, const char* local);

// The character data of an element, with the "_xHHHH_" escapes of
// spreadsheet strings decoded.
std::string element_text(pugi::xml_node node);

// The text of a string item (<si> or <is>): its plain <t> or the <t> of each of
// its rich-text runs, leaving out phonetic guides.
std::string string_item_text(pugi::xml_node item);

}  // namespace hakgeup
