// Reading and replacing files from outside: regular files only, bounded in size, and a
// replacement that never leaves a half-written file or writes through a planted link.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

enum class FileError {
    None,
    Missing,     ///< nothing at the path
    NotRegular,  ///< a folder, a FIFO, a device or a socket
    TooLarge,    ///< more bytes than the caller's limit
    Unreadable,  ///< the open or the read failed
};

/// How the failure reads in a log line: "is a folder", "is not a regular file", ...
std::string DescribeFileError(FileError error, const std::filesystem::path& path, std::size_t limit = 0);

/// Opens a regular file for reading ("rb"). Neither a FIFO nor a device can block the open, and a
/// folder is refused rather than opened. \returns the stream (the caller closes it), or null with
/// `error` set.
std::FILE* OpenRegularFile(const std::filesystem::path& path, FileError& error);

/// Reads a whole regular file of at most `limit` bytes into `out` (a file growing while it is
/// read counts as too large at limit + 1 bytes). \returns FileError::None on success; `out` is
/// then the file's bytes, and otherwise empty.
FileError ReadRegularFile(const std::filesystem::path& path, std::size_t limit, std::vector<uint8_t>& out);

/// Replaces the file at `path` with `bytes`: they are written to a new temporary file of a unique
/// name in the same folder (created exclusively, never through a link), flushed to the disk,
/// renamed over `path`, and the folder is flushed after the rename. A failure leaves the old file
/// as it was and the temporary removed. \returns false with a sentence in `error` on failure.
bool ReplaceFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error);

/// Removes the temporaries a replacement interrupted by a crash left in `folder` (only the names
/// ReplaceFile makes, and the fixed "NAME.tmp" of older versions, for NAME ending in ".sav" or
/// ".dat"); links are removed, never followed. \returns how many went.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

/// True when `path` names a symbolic link (dangling or not).
bool IsSymlink(const std::filesystem::path& path);

}  // namespace platform
