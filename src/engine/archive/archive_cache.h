// The member cache behind an archive reader: decompressed members kept by name, ordered by
// hits and age, evicted from the end when their total passes the limit.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Clock;
}

namespace engine {

/// One cached member. The bytes are owned by the entry.
struct ArchiveCacheEntry {
    std::string name;            ///< as the caller spelled it
    uint32_t unpacked_size = 0;  ///< bytes held
    uint32_t hits = 0;           ///< Fetch calls since insertion
    uint32_t inserted_ms = 0;    ///< clock value at insertion
    std::unique_ptr<uint8_t[]> bytes;
};

class CArchiveCache {
public:
    static constexpr uint32_t kDefaultLimit = 20'000'000;

    CArchiveCache();
    ~CArchiveCache();
    CArchiveCache(const CArchiveCache&) = delete;
    CArchiveCache& operator=(const CArchiveCache&) = delete;

    /// Size limit in bytes; 0 switches the cache off (Fetch and Insert then do nothing).
    /// Entries already held stay until the next eviction.
    void SetLimit(uint32_t bytes);
    uint32_t GetLimit() const { return m_limit; }
    /// Total bytes of cached data; may exceed the limit right after an insertion.
    uint64_t GetTotal() const { return m_total; }

    /// The clock that stamps insertions (not owned; null = the process's steady clock).
    void SetClock(const platform::Clock* clock) { m_clock = clock; }

    /// The entry of that name (normalised as archive names are), or null. Finds nothing
    /// while the limit is 0. The pointer stays valid until the next Fetch, Insert or Clear.
    const ArchiveCacheEntry* FindEntry(std::string_view name) const;

    /// Copies the entry's bytes into buffer (at most buffer.size() bytes), counts a hit,
    /// then reorders and evicts. `entry` must come from FindEntry.
    void Fetch(const ArchiveCacheEntry* entry, std::span<uint8_t> buffer);

    /// Caches a copy of bytes under name. Returns 1 (and changes nothing) when the name is
    /// cached already, else 0. The new entry is appended after the eviction, so its own
    /// insertion never evicts it.
    int Insert(std::string_view name, std::span<const uint8_t> bytes);

    /// Frees every entry.
    void Clear();

    /// The entries in their current order (for inspection and the debug viewers).
    size_t GetCount() const { return m_entries.size(); }
    const ArchiveCacheEntry& GetEntry(size_t index) const { return *m_entries[index]; }

private:
    uint32_t Now() const;
    void Reorder();
    void Evict();

    uint32_t m_limit = kDefaultLimit;
    uint64_t m_total = 0;
    const platform::Clock* m_clock = nullptr;
    std::vector<std::unique_ptr<ArchiveCacheEntry>> m_entries;
};

}  // namespace engine
