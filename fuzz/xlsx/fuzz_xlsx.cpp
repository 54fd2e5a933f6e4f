// Feeds the roster reader two kinds of input. An input that starts like a zip
// archive ("PK") is read as a whole file. Any other input is split at NUL bytes
// into a worksheet, a shared strings part and a styles part, which are packed
// into an otherwise valid workbook, so the fuzzer reaches the XML and cell
// handling without having to get through compression first.
// The reader may refuse an input only with a UserError.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/roster_reader.hpp"

namespace {

const char* const REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

std::vector<std::string> split_at_nul(std::string_view data, size_t count) {
  std::vector<std::string> parts;
  while (parts.size() + 1 < count) {
    size_t nul = data.find('\0');
    if (nul == std::string_view::npos) break;
    parts.emplace_back(data.substr(0, nul));
    data.remove_prefix(nul + 1);
  }
  parts.emplace_back(data);
  parts.resize(count);
  return parts;
}

// The bytes of a stored (uncompressed) zip archive holding `files`.
std::string zip_of(const std::vector<std::pair<std::string, std::string>>& files) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  zip_source_keep(buffer);
  for (const auto& [name, content] : files) {
    zip_source_t* s = zip_source_buffer(archive, content.data(), content.size(), 0);
    zip_int64_t index = zip_file_add(archive, name.c_str(), s, 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  zip_close(archive);
  std::string bytes;
  zip_stat_t stat;
  if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
    bytes.resize(stat.size);
    zip_source_read(buffer, bytes.data(), stat.size);
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

std::string package_around(std::string_view data) {
  std::vector<std::string> parts = split_at_nul(data, 3);
  std::string rel = std::string("<Relationship Type=\"") + REL;
  return zip_of({
      {"_rels/.rels",
       "<Relationships>" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml",
       "<workbook xmlns:r=\"r\"><sheets><sheet name=\"성적기초자료\" "
       "r:id=\"s\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships>" + rel + "/worksheet\" Id=\"s\" Target=\"sheet.xml\"/>" + rel +
           "/sharedStrings\" Id=\"t\" Target=\"strings.xml\"/>" + rel +
           "/styles\" Id=\"u\" Target=\"styles.xml\"/>"
           "</Relationships>"},
      {"xl/sheet.xml", parts[0]},
      {"xl/strings.xml", parts[1]},
      {"xl/styles.xml", parts[2]},
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string bytes = input.starts_with("PK") ? std::string(input) : package_around(input);
  try {
    hakgeup::read_student_excel_bytes(bytes);
  } catch (const hakgeup::UserError&) {
  }
  return 0;
}
