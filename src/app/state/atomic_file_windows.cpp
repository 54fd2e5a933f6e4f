// Whole-file reads and crash-safe whole-file replacement over the Windows API.
// A file made here takes the permissions of its folder: in the user's own
// profile, where the state files live, only the user (and the system's
// administrators) can read it.
#include "app/state/atomic_file.hpp"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

namespace hakgeup {

namespace {

[[noreturn]] void fail(const std::filesystem::path& path, const char* action, DWORD error) {
  throw std::system_error(static_cast<int>(error), std::system_category(),
                          path.filename().string() + ": " + action);
}

// A file created under a fresh name beside the file it will replace: the
// target's name with a dot before it and six random characters after it.
// Created anew (never an existing file or link), written through to the disk,
// and deleted again unless it was renamed.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& target) {
    constexpr std::wstring_view LETTERS =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
      std::wstring name = L"." + target.filename().wstring() + L".";
      for (int i = 0; i < 6; ++i) name += LETTERS[random() % LETTERS.size()];
      path_ = target.parent_path() / name;
      file_ = ::CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file_ != INVALID_HANDLE_VALUE) return;
      error = ::GetLastError();
    }
    fail(target, "cannot create the file", error);
  }
  ~TemporaryFile() {
    if (file_ != INVALID_HANDLE_VALUE) ::CloseHandle(file_);
    if (!renamed_) ::DeleteFileW(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Writes `pieces`, flushes them to the disk and closes the file. Returns 0
  // or the error of the failed step.
  DWORD write_flushed(std::span<const std::string_view> pieces) {
    DWORD error = 0;
    for (std::string_view piece : pieces) {
      while (!piece.empty() && error == 0) {
        const DWORD size = static_cast<DWORD>(std::min<size_t>(piece.size(), 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(file_, piece.data(), size, &written, nullptr)) error = ::GetLastError();
        piece.remove_prefix(written);
      }
    }
    if (error == 0 && !::FlushFileBuffers(file_)) error = ::GetLastError();
    if (!::CloseHandle(file_) && error == 0) error = ::GetLastError();
    file_ = INVALID_HANDLE_VALUE;
    return error;
  }

  // Puts the file in place of `target`; the rename reaches the disk before
  // the call returns. Returns 0 or the error of the rename.
  DWORD rename_to(const std::filesystem::path& target) {
    if (!::MoveFileExW(path_.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return ::GetLastError();
    }
    renamed_ = true;
    return 0;
  }

 private:
  std::filesystem::path path_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
  bool renamed_ = false;
};

bool is_plain_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
}

// Windows refuses to put a file in a folder's place as it refuses a file the
// user may not write: a folder there is told as such.
[[noreturn]] void fail_to_replace(const std::filesystem::path& path, DWORD error) {
  std::error_code status;
  if (std::filesystem::is_directory(path, status)) {
    throw std::system_error(std::make_error_code(std::errc::is_a_directory),
                            path.filename().string() + ": cannot replace the file");
  }
  fail(path, "cannot replace the file", error);
}

}  // namespace

void replace_file(const std::filesystem::path& path, std::span<const std::string_view> pieces) {
  TemporaryFile temporary(path);
  if (const DWORD error = temporary.write_flushed(pieces))
    fail(path, "cannot write the file", error);
  if (const DWORD error = temporary.rename_to(path)) fail_to_replace(path, error);
}

bool file_is_current(const std::filesystem::path& path, std::span<const std::string_view> pieces) {
  return is_plain_file(path) && file_holds(path, pieces);
}

void update_file(const std::filesystem::path& path, std::span<const std::string_view> pieces) {
  if (!file_is_current(path, pieces)) replace_file(path, pieces);
}

void remove_file(const std::filesystem::path& path) {
  if (::DeleteFileW(path.c_str())) return;
  const DWORD error = ::GetLastError();
  if (error != ERROR_FILE_NOT_FOUND) fail(path, "cannot delete the file", error);
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path, size_t max_bytes) {
  if (!is_plain_file(path)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes;
  std::vector<char> chunk(1 << 20);
  while (file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || file.gcount() > 0) {
    bytes.append(chunk.data(), static_cast<size_t>(file.gcount()));
    if (bytes.size() > max_bytes) return std::nullopt;
  }
  if (file.bad()) return std::nullopt;
  return bytes;
}

bool file_holds(const std::filesystem::path& path, std::span<const std::string_view> pieces) {
  if (!is_plain_file(path)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::vector<char> chunk(1 << 20);
  for (std::string_view piece : pieces) {
    while (!piece.empty()) {
      const size_t size = std::min(piece.size(), chunk.size());
      if (!file.read(chunk.data(), static_cast<std::streamsize>(size)) ||
          piece.substr(0, size) != std::string_view(chunk.data(), size)) {
        return false;
      }
      piece.remove_prefix(size);
    }
  }
  return file.peek() == std::ifstream::traits_type::eof();
}

}  // namespace hakgeup
