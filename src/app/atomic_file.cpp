// Whole-file reads and crash-safe whole-file replacement over POSIX calls.
#include "app/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace hakgeup {

namespace {

[[noreturn]] void fail(const std::filesystem::path& path, const char* action, int error) {
  throw std::runtime_error(path.filename().string() + ": " + action + " (" + std::strerror(error) +
                           ")");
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

}  // namespace

void replace_file(const std::filesystem::path& path, std::span<const std::string_view> pieces) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail(path, "cannot create the file", errno);
  const int write_error = write_all(fd, pieces);
  const int close_error = ::close(fd) == 0 ? 0 : errno;
  if (write_error != 0 || close_error != 0) {
    ::unlink(temporary.c_str());
    fail(path, "cannot write the file", write_error != 0 ? write_error : close_error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int rename_error = errno;
    ::unlink(temporary.c_str());
    fail(path, "cannot replace the file", rename_error);
  }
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

// An open regular file, closed at the end of the scope.
struct RegularFile {
  explicit RegularFile(const std::filesystem::path& path)
      : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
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

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  RegularFile file(path);
  if (file.fd < 0) return std::nullopt;
  // One byte of room beyond the size seen, so that the usual case ends with a
  // short read; the file may still grow meanwhile, so read until its end.
  std::string bytes(file.size + 1, '\0');
  size_t have = 0;
  for (;;) {
    const ssize_t got = read_some(file.fd, bytes.data() + have, bytes.size() - have);
    if (got < 0) return std::nullopt;
    have += static_cast<size_t>(got);
    if (have < bytes.size()) break;
    bytes.resize(bytes.size() * 2);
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
