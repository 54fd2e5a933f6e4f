/*
 * Opens an in-memory zip archive with libzip and hands out its parts by name, decompressing each
 * one in 64 KiB chunks. A single budget, inflated_, is shared by every read on one package, so the
 * order of reads decides which part first goes over the size limit.
 */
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
  // The source is freed here only when it was made but opening the archive from it failed.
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

  // The size the archive states is checked first, and the bytes that really
  // come out of the decompression as they come: an archive may state less.
  const size_t allowed = MAX_INFLATED_BYTES - inflated_;
  const auto too_large = [&name] {
    return WorkbookTooLargeError("압축을 푼 크기가 모두 합해 64MB를 넘습니다(" + name + ")");
  };
  zip_stat_t stat;
  std::string out;
  if (zip_stat_index(archive_, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0) {
    if (stat.size > allowed) throw too_large();
    out.reserve(stat.size);
  }
  char chunk[1 << 16];
  for (;;) {
    zip_int64_t n = zip_fread(file.get(), chunk, sizeof chunk);
    if (n < 0) throw WorkbookFormatError("파일의 일부(" + name + ")가 손상되었습니다");
    if (n == 0) break;
    if (out.size() + static_cast<size_t>(n) > allowed) throw too_large();
    out.append(chunk, static_cast<size_t>(n));
  }
  // The budget is charged only for a part read in full; a throw above leaves it unchanged.
  inflated_ += out.size();
  return out;
}

}  // namespace hakgeup
