/*
 * Resolves names inside the static folder by comparing canonical paths, so ".", ".." and links are
 * all followed before the check. Content types come from a fixed extension table, with
 * application/octet-stream as the fallback.
 */
#include "app/http/static_files.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace hakgeup {

std::optional<std::filesystem::path> find_static_file(const std::filesystem::path& folder,
                                                      std::string_view relative) {
  // An embedded NUL would cut the name short in the system's path calls.
  if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
  std::error_code error;
  const std::filesystem::path root = std::filesystem::canonical(folder, error);
  if (error) return std::nullopt;
  // canonical fails for a path that does not exist, so a missing file gives nullopt.
  const std::filesystem::path file = std::filesystem::canonical(root / relative, error);
  if (error || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
  // The file is inside only when root's components all begin file's and at least one more follows:
  // root /srv/static and file /srv/static/app.js pass, /srv/static-old/app.js stops at the
  // differing component.
  const auto [root_end, file_at] = std::ranges::mismatch(root, file);
  if (root_end != root.end() || file_at == file.end()) return std::nullopt;
  return file;
}

std::string content_type_for(const std::filesystem::path& file) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> TYPES = {{
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".gif", "image/gif"},
      {".ico", "image/vnd.microsoft.icon"},
      {".woff2", "font/woff2"},
      {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
  }};
  // Lowercased first, so .PNG and .png match alike; a name without an extension gives an empty
  // string and the fallback.
  std::string extension = file.extension().string();
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [known, type] : TYPES) {
    if (extension == known) return std::string(type);
  }
  return "application/octet-stream";
}

}  // namespace hakgeup
