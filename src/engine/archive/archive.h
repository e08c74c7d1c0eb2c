// One archive file: its de-scrambled directory in memory, case-insensitive lookups, and
// members read one at a time (LZSS-decoded in a compressed archive) into the caller's buffer.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/archive/archive_cache.h"

namespace engine {

/// A directory entry after de-scrambling.
struct ArchiveEntry {
    std::string name;            ///< Shift-JIS, as stored (without the zero padding)
    uint32_t unpacked_size = 0;  ///< size after decompression
    uint32_t stored_size = 0;    ///< bytes occupied in the file (0 = absent)
    uint32_t offset = 0;         ///< first byte, from the start of the file
    uint32_t position = 0;       ///< index in the directory
    bool usable = true;          ///< false when the entry lies outside the file or is implausible
};

class CArchive {
public:
    /// Shows a message to the player: Shift-JIS text, no owner, no caption.
    using MessageBoxTarget = std::function<void(const std::string& cp932_text)>;

    CArchive();
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    /// Loads the directory of the archive at path. 1 on success. 0 when the file cannot be
    /// opened (the message box "<path>ファイルが見当たりません" is shown and the previous
    /// directory stays), or when the header or directory is cut short (logged; the reader is
    /// then empty). Entries that point outside the file, claim more than their stored bytes
    /// can hold, or have no terminated name are logged and count as absent. The file is
    /// closed again before returning: every read opens it anew. The member cache is emptied.
    int Open(const std::filesystem::path& path);

    /// The directory key used by the next Open (cut to 255 bytes; empty = not scrambled).
    void SetKey(std::string_view key);
    const std::string& GetKey() const { return m_key; }

    CArchiveCache& GetCache() { return m_cache; }

    /// Where the "file not found" message box goes; unset means the message is only logged.
    void SetMessageBoxTarget(MessageBoxTarget target) { m_message_box = std::move(target); }

    /// The entry of a member (any case; 256 bytes and longer never match), or null when it
    /// is not listed, has stored size 0 or is unusable.
    const ArchiveEntry* Find(std::string_view name) const;

    /// 1 and the unpacked size when the member exists; else 0 and size 0.
    int GetSize(std::string_view name, uint32_t& size) const;

    /// Fills buffer with the member's unpacked bytes. 1 on success; 0 when the member is
    /// absent, the buffer is smaller than the unpacked size, the archive file cannot be
    /// opened (message box), or the member is cut short or does not decode to its full size
    /// (logged; the buffer may then be partly written).
    int Read(std::string_view name, std::span<uint8_t> buffer);

    /// Reads a whole member into a new vector of exactly its size; 0 on failure as Read.
    int ReadAll(std::string_view name, std::vector<uint8_t>& out);

    /// 1 when the member exists and the archive file can be opened right now.
    int Contains(std::string_view name) const;

    bool IsOpen() const { return m_opened; }
    bool IsCompressed() const { return m_compressed; }
    /// The member count of the header.
    uint32_t GetCount() const { return m_count; }
    const std::filesystem::path& GetPath() const { return m_path; }
    /// Every listed entry that won its name, in directory order (absent ones included).
    std::vector<const ArchiveEntry*> GetEntries() const;
    /// The same entries in the reader's own order: sorted by normalised name, byte by byte
    /// as unsigned values. Whatever walks "the archive's directory" (the read flags) uses it.
    std::vector<const ArchiveEntry*> GetEntriesByName() const;

private:
    void ShowMissing(const std::filesystem::path& path) const;
    void Reset();

    std::filesystem::path m_path;
    std::string m_key;
    bool m_compressed = false;
    uint32_t m_count = 0;
    bool m_opened = false;
    std::map<std::string, ArchiveEntry> m_directory;  // normalised name -> entry
    CArchiveCache m_cache;
    MessageBoxTarget m_message_box;
};

}  // namespace engine
