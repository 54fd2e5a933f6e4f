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
  // The largest uncompressed part that is read: a guard against zip bombs.
  static constexpr size_t MAX_PART_BYTES = 64u << 20;

  // `bytes` must outlive the package. Throws WorkbookFormatError when the
  // bytes are not a zip archive.
  explicit ZipPackage(std::string_view bytes);
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // The uncompressed bytes of the part `name` (compared without letter case, as
  // package part names are), or nullopt when there is no such part. Throws
  // WorkbookFormatError when the part is damaged or larger than MAX_PART_BYTES.
  std::optional<std::string> read(const std::string& name) const;

 private:
  zip* archive_ = nullptr;
};

}  // namespace hakgeup
