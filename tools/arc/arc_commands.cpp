// The archive tool's commands over the engine's archive reader and writer.
#include "arc_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/archive/archive.h"
#include "engine/archive/archive_writer.h"
#include "engine/platform/cp932.h"
#include "engine/platform/file_io.h"
#include "game/resources/archive_slots.h"
#include "game/resources/definition_table.h"

namespace arc_tool {
namespace fs = std::filesystem;
namespace {

// Archive members hold 32-bit sizes, so no input of the tool can be larger.
constexpr std::size_t kMaxInputSize = UINT32_MAX;

// Reads a regular file whole; says why not on stderr.
bool ReadFile(const fs::path& path, std::vector<uint8_t>& out) {
    // The limit goes to the reader and again to the message, so a refusal for size names the same
    // bound that was applied.
    const platform::FileError error = platform::ReadRegularFile(path, kMaxInputSize, out);
    if (error == platform::FileError::None) return true;
    std::fprintf(stderr, "lumo-arc: %s %s\n", path.c_str(),
                 platform::DescribeFileError(error, path, kMaxInputSize).c_str());
    return false;
}

// Writes a file, never through a symbolic link planted at its name; says why not on stderr.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // O_TRUNC empties an existing file as soon as it opens, so callers have the complete bytes in
    // memory before they come here. O_NOFOLLOW makes the open fail with ELOOP when the last part
    // of the path is a symbolic link.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == ELOOP)
            std::fprintf(stderr, "lumo-arc: %s is a symbolic link; nothing is written through it\n", path.c_str());
        else std::fprintf(stderr, "lumo-arc: %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    // write may take fewer bytes than it was offered, so each round goes on from done; with 10
    // bytes and a first write of 6, the second offers the last 4. An interrupted call is repeated,
    // and any other error leaves done short. Empty input skips the loop and still leaves an empty
    // file.
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // close comes first in the condition so that the descriptor is released even after a short
    // write. Its result counts too, since some file systems report a write error only there.
    const bool ok = close(fd) == 0 && done == bytes.size();
    if (!ok) std::fprintf(stderr, "lumo-arc: %s: the write failed\n", path.c_str());
    return ok;
}

// The Shift-JIS name of a file on disk, or nothing when it has no exact Shift-JIS form.
std::optional<std::string> ArchiveName(const fs::path& file) {
    const std::string utf8 = file.filename().string();
    std::string cp932 = platform::Utf8ToCp932(utf8);
    // Converting back and comparing catches any character the conversion dropped or replaced;
    // without this the member would be stored under a name other than the file's.
    if (platform::Cp932ToUtf8(cp932) != utf8) return std::nullopt;
    return cp932;
}

// A member name as a file name on disk: refused when it would leave the output folder.
std::optional<std::string> DiskName(const std::string& cp932) {
    const std::string utf8 = platform::Cp932ToUtf8(cp932);
    // The test runs on the UTF-8 form because the second byte of a Shift-JIS character can be
    // 0x5C, the backslash: 表 is 0x95 0x5C. In UTF-8 that byte is only ever a real backslash, so
    // such names pass while "..\a.bmp" and "a/b.bmp" are refused.
    if (utf8.empty() || utf8 == "." || utf8 == ".." || utf8.find_first_of("/\\") != std::string::npos)
        return std::nullopt;
    return utf8;
}

// The members whose directory entries read (the others were reported by the reader).
std::vector<const engine::ArchiveEntry*> ReadableEntries(const engine::CArchive& arc) {
    std::vector<const engine::ArchiveEntry*> out;
    for (const engine::ArchiveEntry* e : arc.GetEntries())
        if (arc.Find(e->name)) out.push_back(e);
    return out;
}

// kExitOk, or the exit code of an archive that cannot be opened or whose directory does not
// read with the key at all.
int OpenArchive(const ArchiveOptions& options, engine::CArchive& arc) {
    // Open is given no key of its own, so the key has to be set before it.
    arc.SetKey(KeyFor(options));
    arc.GetCache().SetLimit(0);
    if (!arc.Open(options.archive)) {
        std::fprintf(stderr, "lumo-arc: %s: not a readable archive\n", options.archive.c_str());
        return kExitFailure;
    }
    // Only a total miss counts as a wrong key. Of 5 members, 0 readable ends here with code 3; 2
    // readable passes, and CheckAllRead can then report the other 3 with code 1. An archive
    // without members is accepted.
    if (arc.GetCount() > 0 && ReadableEntries(arc).empty()) {
        std::fprintf(stderr,
                     "lumo-arc: %s: none of its %u members can be read with this key; "
                     "give the archive's --slot or --key\n",
                     options.archive.c_str(), arc.GetCount());
        return kExitWrongKey;
    }
    return kExitOk;
}

// kExitOk, or kExitFailure with a line when some members of the directory could not be read.
int CheckAllRead(const ArchiveOptions& options, const engine::CArchive& arc, size_t readable) {
    if (readable == arc.GetCount()) return kExitOk;
    std::fprintf(stderr, "lumo-arc: %s: %zu of its %u members cannot be read\n", options.archive.c_str(),
                 arc.GetCount() - readable, arc.GetCount());
    return kExitFailure;
}

}  // namespace

std::string KeyFor(const ArchiveOptions& options) {
    // A --slot option arrives here as well, since main stores that slot's key in options.key.
    if (options.key) return *options.key;
    // Only the file name is looked up, so "out/system.arc" gets the same key as "system.arc". Pack
    // and the reading commands share this choice: an archive renamed after packing may need --slot
    // or --key to be read.
    const int slot = game::FindArchiveSlot(options.archive.filename().string());
    return slot >= 0 ? game::kArchiveSlots[slot].key : game::kArchiveKey;
}

// Collects the files first, then adds them one by one. The first problem ends the command, and the
// archive's path is used for writing only in the last step, so a bad input leaves an archive
// already there as it was.
int Pack(const PackOptions& options) {
    std::vector<fs::path> files;
    for (const fs::path& in : options.inputs) {
        std::error_code ec;
        if (fs::is_directory(in, ec)) {
            std::vector<fs::path> listed;
            for (const auto& entry : fs::directory_iterator(in, ec))
                if (entry.is_regular_file()) listed.push_back(entry.path());
            // A folder that cannot be opened yields an end iterator, so the loop above runs zero
            // times and only ec tells this from an empty folder.
            if (ec) {
                std::fprintf(stderr, "lumo-arc: %s: %s\n", in.c_str(), ec.message().c_str());
                return 1;
            }
            // Directory iteration has no defined order; sorting makes the member order repeatable.
            // Each folder is sorted by itself, which keeps the inputs in the order given.
            std::sort(listed.begin(), listed.end());
            files.insert(files.end(), listed.begin(), listed.end());
        } else if (fs::is_regular_file(in, ec)) {
            files.push_back(in);
        } else {
            std::fprintf(stderr, "lumo-arc: %s: no such file or folder\n", in.c_str());
            return 1;
        }
    }

    engine::ArchiveWriter writer(options.stored ? engine::ArchiveCompression::Stored : engine::ArchiveCompression::Lzss,
                                 KeyFor(options));
    for (const fs::path& file : files) {
        const std::optional<std::string> name = ArchiveName(file);
        if (!name) {
            std::fprintf(stderr, "lumo-arc: %s: the name has no Shift-JIS form\n", file.c_str());
            return 1;
        }
        std::vector<uint8_t> bytes;
        if (!ReadFile(file, bytes)) return 1;
        // Members carry the bare file name, so a/x.bmp and b/x.bmp clash here although their paths
        // differ.
        if (!writer.Add(*name, bytes)) {
            std::fprintf(stderr, "lumo-arc: %s: the name is longer than 31 Shift-JIS bytes or used twice\n",
                         file.c_str());
            return 1;
        }
    }
    if (!writer.WriteTo(options.archive, options.fast ? engine::LzssEffort::Fast : engine::LzssEffort::Best)) {
        std::fprintf(stderr, "lumo-arc: %s: cannot be written\n", options.archive.c_str());
        return 1;
    }
    return 0;
}

int List(const ArchiveOptions& options) {
    engine::CArchive arc;
    // Any code but kExitOk, which is 0, ends the command before anything is printed on stdout.
    if (const int code = OpenArchive(options, arc)) return code;
    std::printf("%s, %u members\n", arc.IsCompressed() ? "LZSS" : "stored", arc.GetCount());
    std::printf("%10s %10s %10s  %s\n", "unpacked", "stored", "offset", "name");
    const std::vector<const engine::ArchiveEntry*> entries = ReadableEntries(arc);
    for (const engine::ArchiveEntry* e : entries) {
        std::printf("%10u %10u %10u  %s\n", e->unpacked_size, e->stored_size, e->offset,
                    platform::Cp932ToUtf8(e->name).c_str());
    }
    // Flushed before CheckAllRead writes to stderr, so its message follows the table when both
    // streams go to the same place.
    std::fflush(stdout);
    return CheckAllRead(options, arc, entries.size());
}

// Unlike Pack, a member that fails does not stop the others: result remembers the failure and the
// loop goes on.
int Extract(const ExtractOptions& options) {
    engine::CArchive arc;
    if (const int code = OpenArchive(options, arc)) return code;
    std::vector<std::string> names;  // Shift-JIS
    int result = kExitOk;
    if (options.members.empty()) {
        const std::vector<const engine::ArchiveEntry*> entries = ReadableEntries(arc);
        for (const engine::ArchiveEntry* e : entries) names.push_back(e->name);
        // Unreadable members affect the exit code only when everything was asked for; with named
        // members only those named count.
        result = CheckAllRead(options, arc, entries.size());
    } else {
        // Arguments are UTF-8, while Find compares with the Shift-JIS names of the directory.
        for (const std::string& m : options.members) names.push_back(platform::Utf8ToCp932(m));
    }
    std::error_code ec;
    // The error is not examined here; a folder that could not be made shows up as a failed write
    // for each member below.
    fs::create_directories(options.out_dir, ec);
    for (const std::string& name : names) {
        const engine::ArchiveEntry* e = arc.Find(name);
        if (!e) {
            std::fprintf(stderr, "lumo-arc: %s: no member of that name\n", platform::Cp932ToUtf8(name).c_str());
            result = 1;
            continue;
        }
        // The file takes its name from the directory entry, not from the argument that found it.
        const std::optional<std::string> disk = DiskName(e->name);
        if (!disk) {
            std::fprintf(stderr, "lumo-arc: member \"%s\" is no plain file name; skipped\n",
                         platform::Cp932ToUtf8(e->name).c_str());
            result = 1;
            continue;
        }
        std::vector<uint8_t> bytes;
        // ReadAll has to succeed before WriteFile opens the target, so a member that cannot be
        // read does not empty a file extracted earlier.
        if (!arc.ReadAll(name, bytes) || !WriteFile(options.out_dir / *disk, bytes)) {
            std::fprintf(stderr, "lumo-arc: %s: cannot be extracted\n", disk->c_str());
            result = 1;
        }
    }
    return result;
}

int Lib(bool encode, const fs::path& in, const fs::path& out) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(in, bytes)) return 1;
    // Both directions work in place on the buffer and keep its length. The input is already read
    // whole by now, so IN and OUT may be the same regular file.
    if (encode) game::Scramble(bytes.data(), bytes.size());
    else game::Unscramble(bytes.data(), bytes.size());
    if (!WriteFile(out, bytes)) {
        std::fprintf(stderr, "lumo-arc: %s: cannot be written\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace arc_tool
