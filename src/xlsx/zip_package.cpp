#include "xlsx/zip_package.hpp"

#include <zip.h>

#include <algorithm>
#include <memory>

#include "xlsx/workbook_format_error.hpp"

namespace hakgeup {

namespace {

constexpr const char* NOT_A_ZIP = "xlsx 통합 문서가 아니거나 파일이 손상되었습니다";

struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

ZipPackage::ZipPackage(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source != nullptr) archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (source == nullptr || archive_ == nullptr) {
    if (source != nullptr) zip_source_free(source);
    throw WorkbookFormatError(NOT_A_ZIP);
  }
}

ZipPackage::~ZipPackage() {
  zip_discard(archive_);
}

std::optional<std::string> ZipPackage::read(const std::string& name) const {
  zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return std::nullopt;
  std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive_, index, 0));
  if (!file) throw WorkbookFormatError("파일의 일부(" + name + ")가 손상되었습니다");

  zip_stat_t stat;
  std::string out;
  if (zip_stat_index(archive_, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0) {
    out.reserve(std::min<zip_uint64_t>(stat.size, MAX_PART_BYTES));
  }
  char chunk[1 << 16];
  for (;;) {
    zip_int64_t n = zip_fread(file.get(), chunk, sizeof chunk);
    if (n < 0) throw WorkbookFormatError("파일의 일부(" + name + ")가 손상되었습니다");
    if (n == 0) break;
    if (out.size() + static_cast<size_t>(n) > MAX_PART_BYTES) {
      throw WorkbookFormatError("압축을 푼 크기가 너무 큽니다(" + name + ")");
    }
    out.append(chunk, static_cast<size_t>(n));
  }
  return out;
}

}  // namespace hakgeup
