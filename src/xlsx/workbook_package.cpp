/*
 * Opens a workbook package and finds what reading its sheets needs. The constructor follows the
 * package relationships to the main workbook part, then reads that part's own relationships,
 * resolving each target to a part name. From the workbook it lists the sheets with their parts and
 * reads the 1904 date flag. Through the workbook relationships it loads the shared strings and the
 * date-showing styles into the CellContext.
 */
#include "xlsx/workbook_package.hpp"

#include <charconv>
#include <map>

#include "xlsx/excel_date.hpp"
#include "xlsx/text_limits.hpp"
#include "xlsx/workbook_format_error.hpp"
#include "xlsx/xml_part.hpp"

namespace hakgeup {

namespace {

// Relationship targets by id, resolved to part names.
struct Relationships {
  std::map<std::string, std::string, std::less<>> target_by_id;
  std::map<std::string, std::string, std::less<>> target_by_type;  // last word of the type URI
};

std::string folder_of(const std::string& part) {
  size_t slash = part.rfind('/');
  // Example: "xl/workbook.xml" gives "xl/", and a name without a slash gives the package root.
  return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// "xl/" + "worksheets/../sheet1.xml" gives "xl/sheet1.xml"; a target starting
// with "/" is taken from the package root.
std::string resolve_target(const std::string& folder, std::string_view target) {
  std::string joined =
      target.starts_with('/') ? std::string(target.substr(1)) : folder + std::string(target);
  std::vector<std::string> segments;
  size_t start = 0;
  // The loop runs until start passes the end, so the last segment is always visited. ".." drops
  // the previous segment but never climbs above the root, and empty and "." segments are skipped.
  while (start <= joined.size()) {
    size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    std::string segment = joined.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string resolved;
  for (const std::string& s : segments) resolved += (resolved.empty() ? "" : "/") + s;
  return resolved;
}

std::string type_word(std::string_view type) {
  size_t slash = type.rfind('/');
  return std::string(slash == std::string_view::npos ? type : type.substr(slash + 1));
}

// The relationships of part `source` ("" for the package itself); none when
// the package has no relationship part for it.
Relationships read_relationships(const ZipPackage& zip, const std::string& source) {
  std::string folder = folder_of(source);
  // Example: the source "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the package
  // source "" gives "_rels/.rels".
  std::string rels_name = folder + "_rels/" + source.substr(folder.size()) + ".rels";
  Relationships rels;
  std::optional<std::string> bytes = zip.read(rels_name);
  if (!bytes) return rels;
  XmlPart xml(std::move(*bytes), rels_name);
  for (pugi::xml_node r = xml.root().first_child(); r; r = r.next_sibling()) {
    if (r.type() != pugi::node_element || !has_local_name(r.name(), "Relationship")) continue;
    if (std::string_view(attribute_named(r, "TargetMode").value()) == "External") continue;
    std::string target = resolve_target(folder, attribute_named(r, "Target").value());
    // map::emplace leaves an existing key alone, so for a repeated type or id the first
    // relationship in the file is the one kept.
    rels.target_by_type.emplace(type_word(attribute_named(r, "Type").value()), target);
    rels.target_by_id.emplace(attribute_named(r, "Id").value(), std::move(target));
  }
  return rels;
}

int to_int(const char* text, int fallback) {
  int value = fallback;
  std::string_view s(text);
  // On a failed parse, from_chars leaves value untouched, so the fallback comes back; a leading
  // number followed by other text still yields that number.
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}

SharedStrings read_shared_strings(const XmlPart& xml, const std::string& part_name) {
  SharedStrings strings;
  // Strings are added in the order of their si elements, which gives the index that cells refer
  // to; each is checked against the cell length limit first.
  for (pugi::xml_node si = xml.root().first_child(); si; si = si.next_sibling()) {
    if (si.type() == pugi::node_element && has_local_name(si.name(), "si")) {
      const std::string text = string_item_text(si);
      check_cell_text(text, part_name);
      strings.add(text);
    }
  }
  return strings;
}

std::vector<bool> read_date_styles(const XmlPart& xml) {
  std::map<int, std::string> custom_codes;
  for (pugi::xml_node f = child_named(xml.root(), "numFmts").first_child(); f;
       f = f.next_sibling()) {
    if (f.type() != pugi::node_element) continue;
    custom_codes[to_int(attribute_named(f, "numFmtId").value(), -1)] =
        attribute_named(f, "formatCode").value();
  }
  std::vector<bool> date_styles;
  // The position of each xf within cellXfs is the style index that a cell's s attribute names, so
  // every xf gets an entry; an xf without numFmtId is treated as format 0.
  for (pugi::xml_node xf = child_named(xml.root(), "cellXfs").first_child(); xf;
       xf = xf.next_sibling()) {
    if (xf.type() != pugi::node_element || !has_local_name(xf.name(), "xf")) continue;
    int id = to_int(attribute_named(xf, "numFmtId").value(), 0);
    auto custom = custom_codes.find(id);
    date_styles.push_back(is_date_format(id, custom == custom_codes.end() ? "" : custom->second));
  }
  return date_styles;
}

bool is_true(std::string_view attribute) {
  return attribute == "1" || attribute == "true";
}

}  // namespace

void SharedStrings::add(std::string_view text) {
  // Example: adding "ab" then "c" leaves text_ as "abc" and ends_ as {2, 3}, so index 1 spans
  // offsets 2 to 3.
  text_ += text;
  ends_.push_back(text_.size());
}

WorkbookPackage::WorkbookPackage(std::string_view bytes) : zip_(bytes) {
  Relationships package_rels = read_relationships(zip_, "");
  auto main = package_rels.target_by_type.find("officeDocument");
  if (main == package_rels.target_by_type.end()) {
    throw WorkbookFormatError("통합 문서의 시트 목록을 찾을 수 없습니다");
  }
  const std::string& workbook_part = main->second;
  XmlPart workbook(part(workbook_part), workbook_part);
  Relationships rels = read_relationships(zip_, workbook_part);

  for (pugi::xml_node s = child_named(workbook.root(), "sheets").first_child(); s;
       s = s.next_sibling()) {
    if (s.type() != pugi::node_element || !has_local_name(s.name(), "sheet")) continue;
    // The id attribute is matched by its local name, so a prefixed relationship id is found; a
    // sheet with no matching relationship keeps an empty part.
    auto target = rels.target_by_id.find(attribute_named(s, "id").value());
    sheets_.push_back({attribute_named(s, "name").value(),
                       target == rels.target_by_id.end() ? "" : target->second});
  }
  if (sheets_.empty()) throw WorkbookFormatError("통합 문서에 시트가 없습니다");

  context_.date1904 =
      is_true(attribute_named(child_named(workbook.root(), "workbookPr"), "date1904").value());
  // Shared strings and styles are optional; without their relationship, the context keeps no
  // strings and no date styles.
  if (auto strings = rels.target_by_type.find("sharedStrings");
      strings != rels.target_by_type.end()) {
    context_.shared_strings =
        read_shared_strings(XmlPart(part(strings->second), strings->second), strings->second);
  }
  if (auto styles = rels.target_by_type.find("styles"); styles != rels.target_by_type.end()) {
    context_.date_styles = read_date_styles(XmlPart(part(styles->second), styles->second));
  }
}

std::string WorkbookPackage::part(const std::string& name) const {
  std::optional<std::string> bytes = zip_.read(name);
  if (!bytes) throw WorkbookFormatError("파일의 일부(" + name + ")가 없습니다");
  return std::move(*bytes);
}

}  // namespace hakgeup
