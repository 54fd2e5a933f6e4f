/*
 * Builds test workbook packages by hand. `workbook_parts` turns a list of (sheet name, worksheet
 * XML) pairs into the package parts: the root relationships, the workbook with its sheet list, the
 * workbook relationships, and the worksheet parts, plus a shared-strings part when one is given.
 * `worksheet` wraps raw `sheetData` content. `zip_bytes` packs any parts into a zip with libzip
 * and returns the archive's bytes. `temp_file` writes into one folder per process, and `zip_bytes`
 * also uses that folder as scratch space under the fixed name built.zip.
 */
#include "zip_builder.hpp"

#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace hakgeup::testing {

namespace {

// Namespace URIs that every generated part declares, so the readers under test find the elements
// in the namespaces they expect.
const char* MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One folder per test process, so that test runs in parallel never share a
// file; removed when the process ends.
struct TempFolder {
  // The process id in the folder name keeps test processes running at the same time from writing
  // into the same folder.
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("hakgeup_xlsx_tests_" + std::to_string(getpid()));
  TempFolder() { std::filesystem::create_directories(path); }
  // The `error_code` overload lets `remove_all` fail quietly instead of throwing from a destructor
  // during program exit.
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

std::string temp_file(const std::string& name, const std::string& bytes) {
  // As a function-local static, the folder is created on the first call and removed when the
  // process exits.
  static TempFolder folder;
  std::string path = (folder.path / name).string();
  // The temporary stream replaces any earlier file of the same name, and it is flushed and closed
  // before the path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string zip_bytes(const Parts& parts) {
  std::string path = temp_file("built.zip", "");
  // Removes the empty file that `temp_file` just created, so `zip_open` creates the archive from
  // nothing.
  std::filesystem::remove(path);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open failed");
  for (const auto& [name, content] : parts) {
    // With `freep` set to 0, libzip reads `content` in place and neither copies nor frees it. It
    // is read only at `zip_close`, so `parts` must outlive that call, and it does because it is
    // the caller's argument.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
      throw std::runtime_error("zip_file_add failed");
    }
  }
  // The entries are compressed and written to disk only here, which is why the file is read back
  // after this call.
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
  return read_file(path);
}

std::string worksheet(const std::string& sheet_data) {
  return std::string("<worksheet xmlns=\"") + MAIN_NS + "\"><sheetData>" + sheet_data +
         "</sheetData></worksheet>";
}

Parts workbook_parts(const std::vector<std::pair<std::string, std::string>>& sheets,
                     const std::string& shared_strings) {
  std::string sheet_list, rels;
  Parts parts;
  for (size_t i = 0; i < sheets.size(); ++i) {
    // Sheet i is numbered from 1, so the first sheet gets rId1 and worksheets/sheet1.xml, a target
    // taken relative to xl/.
    std::string id = "rId" + std::to_string(i + 1);
    std::string part = "worksheets/sheet" + std::to_string(i + 1) + ".xml";
    sheet_list += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + std::to_string(i + 1) +
                  "\" r:id=\"" + id + "\"/>";
    rels += "<Relationship Id=\"" + id + "\" Type=\"" + REL_NS + "/worksheet\" Target=\"" + part +
            "\"/>";
    parts.emplace_back("xl/" + part, sheets[i].second);
  }
  if (!shared_strings.empty()) {
    // The fixed id rIdS cannot clash with the numbered rIdN ids given to the sheets.
    rels += std::string("<Relationship Id=\"rIdS\" Type=\"") + REL_NS +
            "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    parts.emplace_back("xl/sharedStrings.xml",
                       std::string("<sst xmlns=\"") + MAIN_NS + "\">" + shared_strings + "</sst>");
  }
  // The package's root relationship leads a reader to xl/workbook.xml, which lists the sheets
  // through their r:id values.
  parts.emplace_back("_rels/.rels",
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                     "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                         std::string(REL_NS) +
                         "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
  parts.emplace_back("xl/workbook.xml", std::string("<workbook xmlns=\"") + MAIN_NS +
                                            "\" xmlns:r=\"" + REL_NS + "\"><sheets>" + sheet_list +
                                            "</sheets></workbook>");
  parts.emplace_back("xl/_rels/workbook.xml.rels",
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                     "relationships\">" +
                         rels + "</Relationships>");
  return parts;
}

}  // namespace hakgeup::testing
