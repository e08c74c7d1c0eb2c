// Writes archives: directory entries of 44 bytes scrambled with the key, members packed
// after the directory in the order they were added.
#include "engine/archive/archive_writer.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include "base/log.h"
#include "engine/archive/archive_format.h"

namespace engine {

// Collects members in memory and lays them out as one archive image. Add copies each accepted
// member, so the caller's bytes need not outlive the call. Build leaves the members unchanged and
// can be repeated, and WriteTo puts its result on disk through a temporary file. The key is cut
// here, once, and takes effect only when Build scrambles the finished directory.
ArchiveWriter::ArchiveWriter(ArchiveCompression compression, std::string_view key)
    : m_compression(compression), m_key(key.substr(0, kArchiveKeyLimit)) {}

bool ArchiveWriter::Add(std::string_view cp932_name, std::span<const uint8_t> bytes) {
    // At most 31 bytes keeps a terminating zero in the 32-byte field; a zero inside the name would
    // end it early.
    if (cp932_name.empty() || cp932_name.size() >= kArchiveNameSize ||
        cp932_name.find('\0') != std::string_view::npos) {
        LOG_WARN("archive", "member name \"%.*s\" is empty or longer than %zu bytes",
                 static_cast<int>(cp932_name.size()), cp932_name.data(), kArchiveNameSize - 1);
        return false;
    }
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        LOG_WARN("archive", "member \"%.*s\" is too large", static_cast<int>(cp932_name.size()), cp932_name.data());
        return false;
    }
    // Names differing only in ASCII case share one lookup key, so "A.TXT" after "a.txt" is
    // refused.
    const std::string key = NormaliseArchiveName(cp932_name);
    for (const Member& m : m_members) {
        if (NormaliseArchiveName(m.name) == key) {
            LOG_WARN("archive", "member name \"%.*s\" is used twice", static_cast<int>(cp932_name.size()),
                     cp932_name.data());
            return false;
        }
    }
    m_members.push_back({std::string(cp932_name), std::vector<uint8_t>(bytes.begin(), bytes.end())});
    return true;
}

std::vector<uint8_t> ArchiveWriter::Build(LzssEffort effort) const {
    const bool lzss = m_compression == ArchiveCompression::Lzss;
    // Packing comes first because the offsets and the total depend on the packed sizes.
    std::vector<std::vector<uint8_t>> packed;
    if (lzss) {
        packed.reserve(m_members.size());
        for (const Member& m : m_members) packed.push_back(LzssEncode(m.bytes, effort));
    }
    const size_t directory_size = m_members.size() * kArchiveEntrySize;
    // The sum is kept in 64 bits so that it can be checked before anything is narrowed; once it
    // fits, no 32-bit offset below can wrap.
    uint64_t total = kArchiveHeaderSize + directory_size;
    for (size_t i = 0; i < m_members.size(); ++i) total += lzss ? packed[i].size() : m_members[i].bytes.size();
    if (total > std::numeric_limits<uint32_t>::max()) {
        LOG_WARN("archive", "the archive would be %llu bytes, beyond the format's limit",
                 static_cast<unsigned long long>(total));
        return {};
    }

    // The zero fill supplies the terminator and padding of every name field.
    std::vector<uint8_t> file(total, 0);
    WriteLe32(file.data(), static_cast<uint32_t>(m_members.size()));
    WriteLe32(file.data() + 4, lzss ? 1 : 0);
    // Data starts right after the directory: with two members at 8 + 2 * 44 = 96, and if the first
    // stores 10 bytes, the second is at 106.
    uint32_t offset = static_cast<uint32_t>(kArchiveHeaderSize + directory_size);
    for (size_t i = 0; i < m_members.size(); ++i) {
        const Member& m = m_members[i];
        const std::vector<uint8_t>& data = lzss ? packed[i] : m.bytes;
        uint8_t* entry = file.data() + kArchiveHeaderSize + i * kArchiveEntrySize;
        std::memcpy(entry, m.name.data(), m.name.size());
        WriteLe32(entry + 32, static_cast<uint32_t>(m.bytes.size()));
        WriteLe32(entry + 36, static_cast<uint32_t>(data.size()));
        WriteLe32(entry + 40, offset);
        if (!data.empty()) std::memcpy(file.data() + offset, data.data(), data.size());
        offset += static_cast<uint32_t>(data.size());
    }
    // Runs after all entries are filled in, since the key runs on across entry borders; the header
    // stays plain.
    ScrambleDirectory(std::span(file).subspan(kArchiveHeaderSize, directory_size), m_key);
    return file;
}

bool ArchiveWriter::WriteTo(const std::filesystem::path& path, LzssEffort effort) const {
    const std::vector<uint8_t> file = Build(effort);
    // Empty only signals the size limit: an archive without members still has its 8-byte header.
    if (file.empty()) return false;
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        LOG_WARN("archive", "%s: cannot be written", tmp.c_str());
        return false;
    }
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose comes first in the test so that the file is closed even after a short write; it also
    // flushes, so it can fail itself.
    if (std::fclose(f) != 0 || !ok) {
        LOG_WARN("archive", "%s: write failed", tmp.c_str());
        std::remove(tmp.c_str());
        return false;
    }
    std::error_code ec;
    // Until this rename succeeds, an existing archive at path is untouched.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        LOG_WARN("archive", "%s: cannot replace: %s", path.c_str(), ec.message().c_str());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
