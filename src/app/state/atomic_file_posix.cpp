// Whole-file reads and crash-safe, private whole-file replacement over POSIX calls.
#include "app/state/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <random>
#include <system_error>
#include <vector>

namespace hakgeup {

namespace {

[[noreturn]] void fail(const std::filesystem::path& path, const char* action, int error) {
  throw std::system_error(error, std::generic_category(), path.filename().string() + ": " + action);
}

// Writes every byte of `pieces`, a few large writes at a time. Returns 0 or
// the errno of the failed write.
int write_all(int fd, std::span<const std::string_view> pieces) {
  std::vector<iovec> pending;
  pending.reserve(pieces.size());
  for (std::string_view piece : pieces) {
    if (!piece.empty()) pending.push_back({const_cast<char*>(piece.data()), piece.size()});
  }
  size_t next = 0;
  while (next < pending.size()) {
    const int count = static_cast<int>(std::min<size_t>(pending.size() - next, IOV_MAX));
    const ssize_t written = ::writev(fd, &pending[next], count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Skip what went out; a partly written piece keeps its rest.
    size_t left = static_cast<size_t>(written);
    while (next < pending.size() && left >= pending[next].iov_len) {
      left -= pending[next].iov_len;
      ++next;
    }
    if (left > 0) {
      pending[next].iov_base = static_cast<char*>(pending[next].iov_base) + left;
      pending[next].iov_len -= left;
    }
  }
  return 0;
}

// A file created under a fresh name beside the file it will replace: the
// target's name with a dot before it and six random characters after it. It is
// opened with O_EXCL | O_NOFOLLOW, so a file or a link planted in the folder is
// never written through, and only its owner may read or write it. Deleted
// again unless it was renamed.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& target) {
    constexpr std::string_view LETTERS =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
      std::string name = "." + target.filename().string() + ".";
      for (int i = 0; i < 6; ++i) name += LETTERS[random() % LETTERS.size()];
      path_ = target.parent_path() / name;
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd_ >= 0) return;
      error = errno;
    }
    fail(target, "cannot create the file", error);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Writes `pieces`, syncs and closes the file. Returns 0 or the errno of the
  // failed step.
  int write_synced(std::span<const std::string_view> pieces) {
    int error = write_all(fd_, pieces);
    if (error == 0 && ::fsync(fd_) != 0) error = errno;
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    return error;
  }

  // Renames the file to `target`. Returns 0 or the errno of the rename.
  int rename_to(const std::filesystem::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    renamed_ = true;
    return 0;
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool renamed_ = false;
};

// Syncs the folder of `path`, so that a rename or a deletion in it is on disk.
// Returns 0 or the errno of the failed step; a file system that cannot sync a
// folder (EINVAL) counts as done.
int sync_folder_of(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return error;
}

// Whether `path` is a regular file that only its owner can read or write; a
// link is not.
bool is_private_file(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

}  // namespace

void replace_file(const std::filesystem::path& path, std::span<const std::string_view> pieces) {
  TemporaryFile temporary(path);
  if (const int error = temporary.write_synced(pieces)) fail(path, "cannot write the file", error);
  if (const int error = temporary.rename_to(path)) fail(path, "cannot replace the file", error);
  if (const int error = sync_folder_of(path)) fail(path, "cannot sync its folder", error);
}

bool file_is_current(const std::filesystem::path& path, std::span<const std::string_view> pieces) {
  return is_private_file(path) && file_holds(path, pieces);
}

void update_file(const std::filesystem::path& path, std::span<const std::string_view> pieces) {
  if (!file_is_current(path, pieces)) replace_file(path, pieces);
}

void remove_file(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0) {
    if (errno == ENOENT) return;
    fail(path, "cannot delete the file", errno);
  }
  if (const int error = sync_folder_of(path)) fail(path, "cannot sync its folder", error);
}

namespace {

// Reads up to `size` bytes; returns how many came, or -1 on a read error.
ssize_t read_some(int fd, char* into, size_t size) {
  size_t have = 0;
  while (have < size) {
    const ssize_t got = ::read(fd, into + have, size - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    have += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(have);
}

// An open regular file, closed at the end of the scope. Opened without
// waiting, so that a FIFO or a device at the name never blocks the caller;
// anything but a regular file is closed again at once.
struct RegularFile {
  explicit RegularFile(const std::filesystem::path& path)
      : fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
      ::close(fd);
      fd = -1;
    }
    size = fd >= 0 ? static_cast<size_t>(info.st_size) : 0;
  }
  ~RegularFile() {
    if (fd >= 0) ::close(fd);
  }
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  int fd;
  size_t size;
};

}  // namespace

std::optional<std::string> read_whole_file(const std::filesystem::path& path, size_t max_bytes) {
  RegularFile file(path);
  if (file.fd < 0 || file.size > max_bytes) return std::nullopt;
  // One byte of room beyond the size seen, so that the usual case ends with a
  // short read; the file may still grow meanwhile, so read until its end.
  std::string bytes(file.size + 1, '\0');
  size_t have = 0;
  for (;;) {
    const ssize_t got = read_some(file.fd, bytes.data() + have, bytes.size() - have);
    if (got < 0) return std::nullopt;
    have += static_cast<size_t>(got);
    if (have > max_bytes) return std::nullopt;
    if (have < bytes.size()) break;
    bytes.resize(have + std::min(have, max_bytes - have) + 1);  // one byte past the cap at most
  }
  bytes.resize(have);
  return bytes;
}

bool file_holds(const std::filesystem::path& path, std::span<const std::string_view> pieces) {
  RegularFile file(path);
  size_t expected = 0;
  for (std::string_view piece : pieces) expected += piece.size();
  if (file.fd < 0 || file.size != expected) return false;
  std::vector<char> chunk(1 << 20);
  for (std::string_view piece : pieces) {
    while (!piece.empty()) {
      const size_t size = std::min(piece.size(), chunk.size());
      if (read_some(file.fd, chunk.data(), size) != static_cast<ssize_t>(size) ||
          piece.substr(0, size) != std::string_view(chunk.data(), size)) {
        return false;
      }
      piece.remove_prefix(size);
    }
  }
  char extra;
  return read_some(file.fd, &extra, 1) == 0;
}

}  // namespace hakgeup
