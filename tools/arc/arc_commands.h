// The commands of the archive tool. Each returns the process exit code and reports problems
// on stderr.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace arc_tool {

/// The exit codes of lumo-arc.
enum ExitCode : int {
    kExitOk = 0,
    kExitFailure = 1,   ///< a file could not be read or written, a member is missing or unreadable
    kExitUsage = 2,     ///< an unknown command or option, or arguments missing
    kExitWrongKey = 3,  ///< the archive's directory does not read with the key: no member can be read
};

struct ArchiveOptions {
    std::filesystem::path archive;
    /// The directory key; unset = chosen from the archive's file name (the slot whose file it
    /// is, or else the content archives' key).
    std::optional<std::string> key;
};

struct PackOptions : ArchiveOptions {
    bool stored = false;  ///< members as they are instead of LZSS
    bool fast = false;    ///< quicker, slightly larger LZSS
    /// Folders (their regular files, not recursing) and single files, in the given order;
    /// the files of a folder are taken in name order.
    std::vector<std::filesystem::path> inputs;
};

struct ExtractOptions : ArchiveOptions {
    std::filesystem::path out_dir = ".";
    std::vector<std::string> members;  ///< UTF-8 names; empty = every member
};

/// The key for an archive: the explicit one, else the key of the slot whose file name the
/// archive has, else the content archives' key.
std::string KeyFor(const ArchiveOptions& options);

int Pack(const PackOptions& options);
int List(const ArchiveOptions& options);
int Extract(const ExtractOptions& options);
/// Scrambles (encode) or unscrambles (decode) a ".lib" definition table.
int Lib(bool encode, const std::filesystem::path& in, const std::filesystem::path& out);

}  // namespace arc_tool
