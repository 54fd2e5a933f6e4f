// Whole-file reads and crash-safe, private whole-file replacement.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hakgeup {

// Replaces the file at `path` by the concatenation of `pieces`. The text goes
// to a temporary file under a name of its own in the same folder (created
// anew, never through a link, readable by its owner only), is synced, and
// replaces the file by a rename whose folder is synced in turn: after a crash
// or a power cut the file holds either its old or its new content. Throws
// std::system_error naming the file, with the system's error code, on any
// failure.
void replace_file(const std::filesystem::path& path, std::span<const std::string_view> pieces);

// Deletes what replace_file(target) leaves when the process ends in the
// middle of it: files named like its temporaries (the target's name with a dot
// before it and a dot and six letters or digits after it) beside the target.
// Only for the start of the program, when none of them can be in use.
void remove_leftover_temporaries(const std::filesystem::path& target);

// Whether the file at `path` is already readable by its owner only and holds
// exactly the concatenation of `pieces`, so that a replacement would change
// nothing.
bool file_is_current(const std::filesystem::path& path, std::span<const std::string_view> pieces);

// The same as replace_file, except that a current file (file_is_current) is
// left as it is: an unchanged file costs a read, not a write and a sync.
void update_file(const std::filesystem::path& path, std::span<const std::string_view> pieces);

// Deletes the file at `path` and syncs its folder, so that the deletion lasts
// through a power cut. No file there is no failure; any other failure throws
// as replace_file does.
void remove_file(const std::filesystem::path& path);

// The bytes of the regular file at `path`, or nullopt when there is none, it
// cannot be read, or it holds more than `max_bytes` bytes. Anything else at
// the name (a FIFO, a device, a folder) is never waited for and never read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path,
                                           size_t max_bytes = std::numeric_limits<size_t>::max());

// Whether the regular file at `path` holds exactly the concatenation of
// `pieces`. Compares a chunk at a time without holding the whole file.
bool file_holds(const std::filesystem::path& path, std::span<const std::string_view> pieces);

}  // namespace hakgeup
