// Whole-file reads and crash-safe whole-file replacement.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hakgeup {

// Replaces the file at `path` by the concatenation of `pieces`. The text goes
// to a temporary file in the same folder first, which is then renamed over
// `path`, so whatever happens meanwhile the file holds either its old or its
// new content. Throws std::runtime_error naming the file on any failure.
void replace_file(const std::filesystem::path& path, std::span<const std::string_view> pieces);

// The bytes of the regular file at `path`, or nullopt when there is none or it
// cannot be read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Whether the regular file at `path` holds exactly the concatenation of
// `pieces`. Compares a chunk at a time without holding the whole file.
bool file_holds(const std::filesystem::path& path, std::span<const std::string_view> pieces);

}  // namespace hakgeup
