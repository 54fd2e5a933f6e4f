// Read access to the parts of a zip package held in memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace hakgeup {

class ZipPackage {
 public:
  // The most uncompressed bytes read from one package, all parts together: a
  // guard against zip bombs. A part's XML takes many times its size once
  // parsed, so this bounds the memory that reading a workbook takes.
  static constexpr size_t MAX_INFLATED_BYTES = 64u << 20;

  // `bytes` must outlive the package. Throws WorkbookFormatError when the
  // bytes are not a zip archive.
  explicit ZipPackage(std::string_view bytes);
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // The uncompressed bytes of the part `name` (compared without letter case, as
  // package part names are), or nullopt when there is no such part. Throws
  // WorkbookFormatError when the part is damaged, WorkbookTooLargeError when it
  // would take the bytes read from the package beyond MAX_INFLATED_BYTES.
  std::optional<std::string> read(const std::string& name) const;

 private:
  zip* archive_ = nullptr;
  mutable size_t inflated_ = 0;  // bytes read from the package so far
};

}  // namespace hakgeup
