// Reading and replacing files from outside.
#include "engine/platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace platform {
namespace {

constexpr const char* kTempSuffix = ".tmp";
constexpr std::size_t kUniqueLength = 6;  // the XXXXXX that mkostemps fills in

bool EndsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The process's file-creation mask, read without changing it (umask() can only be read by
// setting it, which would race with any thread creating a file at the same moment).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    return 022;
}

// A new file takes the permissions of the one it replaces, or those any other new file would get.
mode_t ModeFor(const std::filesystem::path& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return 0666 & ~CurrentUmask();
}

bool WriteAll(int fd, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A name ReplaceFile makes for a replacement of NAME: "NAME.XXXXXX.tmp"; or the fixed
// "NAME.tmp" older versions used.
bool IsTemporaryName(const std::string& name) {
    if (!EndsWith(name, kTempSuffix)) return false;
    const std::string stem = name.substr(0, name.size() - std::strlen(kTempSuffix));
    const auto player_file = [](const std::string& s) { return EndsWith(s, ".sav") || EndsWith(s, ".dat"); };
    if (player_file(stem)) return true;
    const std::size_t dot = stem.rfind('.');
    return dot != std::string::npos && stem.size() - dot - 1 == kUniqueLength && player_file(stem.substr(0, dot));
}

}  // namespace

std::string DescribeFileError(FileError error, const std::filesystem::path& path, std::size_t limit) {
    switch (error) {
    case FileError::None: return "was read";
    case FileError::Missing: return "does not exist";
    case FileError::NotRegular: {
        std::error_code ec;
        return std::filesystem::is_directory(path, ec) ? "is a folder, not a file" : "is not a regular file";
    }
    case FileError::TooLarge: return "is larger than the " + std::to_string(limit) + " bytes such a file can hold";
    case FileError::Unreadable: return "cannot be read";
    }
    return "cannot be read";
}

std::FILE* OpenRegularFile(const std::filesystem::path& path, FileError& error) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT || errno == ENOTDIR ? FileError::Missing : FileError::Unreadable;
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = FileError::NotRegular;
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = fdopen(fd, "rb");
    if (!f) {
        close(fd);
        error = FileError::Unreadable;
        return nullptr;
    }
    error = FileError::None;
    return f;
}

FileError ReadRegularFile(const std::filesystem::path& path, std::size_t limit, std::vector<uint8_t>& out) {
    out.clear();
    FileError error = FileError::None;
    std::FILE* f = OpenRegularFile(path, error);
    if (!f) return error;
    struct stat st {};
    if (fstat(fileno(f), &st) != 0) {
        std::fclose(f);
        return FileError::Unreadable;
    }
    if (static_cast<uintmax_t>(st.st_size) > limit) {
        std::fclose(f);
        return FileError::TooLarge;
    }
    // Read one byte past the limit: a file that grew since the size was taken is refused too.
    out.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == out.size()) {
            if (out.size() > limit) break;
            out.resize(std::min(limit + 1, out.size() * 2));
        }
        const std::size_t n = std::fread(out.data() + got, 1, out.size() - got, f);
        got += n;
        if (n == 0) break;
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        out.clear();
        return FileError::Unreadable;
    }
    if (got > limit) {
        out.clear();
        return FileError::TooLarge;
    }
    out.resize(got);
    return FileError::None;
}

bool ReplaceFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string name = path.string() + "." + std::string(kUniqueLength, 'X') + kTempSuffix;
    // mkostemps opens with O_CREAT | O_EXCL, so a link planted under the name is never followed.
    const int fd = mkostemps(name.data(), static_cast<int>(std::strlen(kTempSuffix)), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = "cannot create a temporary file in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    fchmod(fd, ModeFor(path));
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    int saved = errno;
    // The data must be on the disk before the name points at it, or a crash right after the
    // rename could leave an empty file in place of the old one.
    if (ok && fsync(fd) != 0) {
        ok = false;
        saved = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        unlink(name.c_str());
        error = "cannot write " + name + ": " + std::strerror(saved);
        return false;
    }
    if (rename(name.c_str(), path.c_str()) != 0) {
        saved = errno;
        unlink(name.c_str());
        error = "cannot replace " + path.string() + ": " + std::strerror(saved);
        return false;
    }
    SyncFolder(folder);
    return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    int removed = 0;
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!IsTemporaryName(entry.path().filename().string())) continue;
        const auto type = entry.symlink_status(ec).type();
        if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink)
            stale.push_back(entry.path());
    }
    for (const auto& p : stale)
        if (unlink(p.c_str()) == 0) ++removed;
    return removed;
}

bool IsSymlink(const std::filesystem::path& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace platform
