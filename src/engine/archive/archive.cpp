// The archive reader: directory at Open, members on demand.
#include "engine/archive/archive.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/log.h"
#include "engine/archive/archive_format.h"
#include "engine/archive/lzss.h"
#include "engine/platform/cp932.h"
#include "engine/platform/file_io.h"

namespace engine {
namespace {

// Loads an archive's directory into a map keyed by normalised name, then reads single members on
// request. Open checks the header and each entry against the file size; Find hides entries that
// failed or are empty, and the size, read and presence queries all go through it. No file handle
// is kept: each read opens m_path again. Compressed members are decoded and the result is cached.
// SetKey must come before Open, which is where the key is used.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Only a regular file: a FIFO or a device in the archive's place would block or never end.
File OpenForReading(const std::filesystem::path& path) {
    platform::FileError error = platform::FileError::None;
    File f(platform::OpenRegularFile(path, error));
    // Other failures are silent here and left to the caller, since Contains only wants a yes or
    // no.
    if (error == platform::FileError::NotRegular)
        LOG_WARN("archive", "%s %s", path.c_str(), platform::DescribeFileError(error, path).c_str());
    return f;
}

// The size of an open file, or -1.
int64_t FileSize(std::FILE* f) {
    struct stat st;
    // Asks the open handle rather than the path, so the answer is about the very file being read.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

// A short read counts as failure. Zero length succeeds without touching out, which may then be
// null, as with the directory of an archive that has no members.
bool ReadAt(std::FILE* f, uint64_t offset, uint8_t* out, size_t len) {
    if (len == 0) return true;
    if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, len, f) == len;
}

}  // namespace

CArchive::CArchive() = default;
CArchive::~CArchive() = default;

void CArchive::SetKey(std::string_view key) { m_key = std::string(key.substr(0, kArchiveKeyLimit)); }

void CArchive::ShowMissing(const std::filesystem::path& path) const {
    LOG_WARN("archive", "%s: cannot open the archive file", path.c_str());
    if (m_message_box)
        m_message_box(platform::Utf8ToCp932(path.string()) +
                      platform::Utf8ToCp932(reinterpret_cast<const char*>(u8"ファイルが見当たりません\n")));
}

// m_path keeps its old value, but with the directory empty Find returns null and that path is not
// read.
void CArchive::Reset() {
    m_directory.clear();
    m_compressed = false;
    m_count = 0;
    m_opened = false;
}

// A file that cannot be opened leaves the previous archive in use, because Reset comes after that
// check. A failure further down leaves the object empty.
int CArchive::Open(const std::filesystem::path& path) {
    File f = OpenForReading(path);
    if (!f) {
        ShowMissing(path);
        return 0;
    }
    Reset();
    m_cache.Clear();  // members of the previous archive must not answer for this one
    const int64_t file_size = FileSize(f.get());
    uint8_t header[kArchiveHeaderSize];
    // FileSize's -1 also ends up here, because the comparison is signed.
    if (file_size < static_cast<int64_t>(kArchiveHeaderSize) || !ReadAt(f.get(), 0, header, sizeof header)) {
        LOG_WARN("archive", "%s: the file is too short for an archive header", path.c_str());
        return 0;
    }
    const uint32_t count = ReadLe32(header);
    const bool compressed = ReadLe32(header + 4) != 0;
    // Computed in 64 bits so that a huge count cannot wrap to a small size. The comparison with
    // the file size must come before the allocation below, or a damaged header could request
    // gigabytes.
    const uint64_t directory_size = uint64_t{count} * kArchiveEntrySize;
    if (kArchiveHeaderSize + directory_size > static_cast<uint64_t>(file_size)) {
        LOG_WARN("archive", "%s: the header lists %u members, more than the file holds", path.c_str(), count);
        return 0;
    }
    std::vector<uint8_t> directory(directory_size);
    if (!ReadAt(f.get(), kArchiveHeaderSize, directory.data(), directory.size())) {
        LOG_WARN("archive", "%s: the directory cannot be read", path.c_str());
        return 0;
    }
    UnscrambleDirectory(directory, m_key);

    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* raw = directory.data() + uint64_t{i} * kArchiveEntrySize;
        // The name must end inside its field; without a terminator there is no length to copy.
        const void* nul = std::memchr(raw, 0, kArchiveNameSize);
        if (!nul) {
            LOG_WARN("archive", "%s: entry %u has no terminated name; ignored", path.c_str(), i);
            continue;
        }
        ArchiveEntry e;
        e.name.assign(reinterpret_cast<const char*>(raw), static_cast<const uint8_t*>(nul) - raw);
        e.unpacked_size = ReadLe32(raw + 32);
        e.stored_size = ReadLe32(raw + 36);
        e.offset = ReadLe32(raw + 40);
        // Remembers the place in the file, which the map loses and GetEntries needs for sorting.
        e.position = i;
        // Empty members skip the checks because Find treats them as absent anyway.
        if (e.stored_size != 0) {
            // Added in 64 bits: offset 0xFFFFFFF0 plus 0x20 stored bytes gives 0x100000010 and is
            // rejected, where a 32-bit sum would wrap to 0x10 and pass.
            const uint64_t end = uint64_t{e.offset} + e.stored_size;
            if (end > static_cast<uint64_t>(file_size)) {
                LOG_WARN("archive", "%s: member \"%s\" lies outside the file; ignored", path.c_str(), e.name.c_str());
                e.usable = false;
            } else if (compressed ? e.unpacked_size > LzssMaxDecodedSize(e.stored_size)
                                  : e.unpacked_size != e.stored_size) {
                LOG_WARN("archive", "%s: member \"%s\" claims %u bytes from %u stored; ignored", path.c_str(),
                         e.name.c_str(), e.unpacked_size, e.stored_size);
                // The entry still goes into the directory: it is listed by GetEntries, and it
                // hides an earlier member of the same name.
                e.usable = false;
            }
        }
        // A later entry of the same name replaces the earlier one.
        m_directory.insert_or_assign(NormaliseArchiveName(e.name), std::move(e));
    }
    // This is the header's number; the map can hold fewer, as unterminated names are skipped and
    // duplicates merge.
    m_count = count;
    m_compressed = compressed;
    m_opened = true;
    m_path = path;
    return 1;
}

// The pointer leads into m_directory and is valid only until the next Open clears it.
const ArchiveEntry* CArchive::Find(std::string_view name) const {
    if (name.size() >= kArchiveLookupNameLimit) return nullptr;
    auto it = m_directory.find(NormaliseArchiveName(name));
    if (it == m_directory.end() || it->second.stored_size == 0 || !it->second.usable) return nullptr;
    return &it->second;
}

int CArchive::GetSize(std::string_view name, uint32_t& size) const {
    const ArchiveEntry* e = Find(name);
    size = e ? e->unpacked_size : 0;
    return e ? 1 : 0;
}

// The buffer may be larger than the member; only its first unpacked_size bytes are used. On a
// return of 0 those bytes may already be partly overwritten.
int CArchive::Read(std::string_view name, std::span<uint8_t> buffer) {
    const ArchiveEntry* e = Find(name);
    if (!e) return 0;
    if (buffer.size() < e->unpacked_size) {
        LOG_WARN("archive", "%s: buffer of %zu bytes for member \"%s\" of %u bytes", m_path.c_str(), buffer.size(),
                 e->name.c_str(), e->unpacked_size);
        return 0;
    }
    File f = OpenForReading(m_path);
    if (!f) {
        ShowMissing(m_path);
        return 0;
    }
    // The file is opened anew for every read, so it may have changed since Open.
    const int64_t file_size = FileSize(f.get());
    if (file_size < 0 || uint64_t{e->offset} + e->stored_size > static_cast<uint64_t>(file_size)) {
        LOG_WARN("archive", "%s: member \"%s\" is cut short", m_path.c_str(), e->name.c_str());
        return 0;
    }
    const std::span<uint8_t> out = buffer.first(e->unpacked_size);
    if (!m_compressed) {
        // stored_size bytes fit into out because Open marks an uncompressed entry unusable when
        // its two sizes differ.
        if (!ReadAt(f.get(), e->offset, out.data(), e->stored_size)) {
            LOG_WARN("archive", "%s: member \"%s\" cannot be read", m_path.c_str(), e->name.c_str());
            return 0;
        }
        return 1;
    }
    std::vector<uint8_t> block(e->stored_size);
    if (!ReadAt(f.get(), e->offset, block.data(), block.size())) {
        LOG_WARN("archive", "%s: member \"%s\" cannot be read", m_path.c_str(), e->name.c_str());
        return 0;
    }
    // The cache saves the decoding, not the file access: by now the block has been read, so a
    // cached member still fails when the archive is gone. A cached entry of another size is passed
    // over and the member decoded afresh.
    if (const ArchiveCacheEntry* cached = m_cache.FindEntry(name);
        cached && cached->unpacked_size == e->unpacked_size) {
        m_cache.Fetch(cached, out);
        return 1;
    }
    const size_t written = LzssDecode(block, out);
    if (written != out.size()) {
        LOG_WARN("archive", "%s: member \"%s\" decodes to %zu of its %u bytes", m_path.c_str(), e->name.c_str(),
                 written, e->unpacked_size);
        return 0;
    }
    // Reached only after a complete decode, so partial output never enters the cache.
    m_cache.Insert(name, out);
    return 1;
}

// An unknown name empties out. When Read fails instead, out keeps the member's full size with
// zeros or partial data, so the result must be checked before using it.
int CArchive::ReadAll(std::string_view name, std::vector<uint8_t>& out) {
    uint32_t size = 0;
    if (!GetSize(name, size)) {
        out.clear();
        return 0;
    }
    out.assign(size, 0);
    return Read(name, out);
}

int CArchive::Contains(std::string_view name) const {
    if (!Find(name)) return 0;
    // Opens the file just to see that it is still there; the handle closes at once, and no message
    // box appears if it is missing.
    return OpenForReading(m_path) ? 1 : 0;
}

// Includes empty and unusable entries, which Find would refuse. The pointers last until the next
// Open.
std::vector<const ArchiveEntry*> CArchive::GetEntries() const {
    std::vector<const ArchiveEntry*> list;
    list.reserve(m_directory.size());
    for (const auto& [key, e] : m_directory) list.push_back(&e);
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->position < b->position; });
    return list;
}

// Keeps the order of m_directory, whose keys are the normalised names, so no sort is needed.
std::vector<const ArchiveEntry*> CArchive::GetEntriesByName() const {
    std::vector<const ArchiveEntry*> list;
    list.reserve(m_directory.size());
    for (const auto& [key, e] : m_directory) list.push_back(&e);
    return list;
}

}  // namespace engine
