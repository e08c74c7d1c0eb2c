// The member cache: hits first, then newest first, evicted from the end.
#include "engine/archive/archive_cache.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "engine/archive/archive_format.h"
#include "engine/platform/clock.h"

namespace engine {

CArchiveCache::CArchiveCache() = default;
CArchiveCache::~CArchiveCache() = default;

void CArchiveCache::SetLimit(uint32_t bytes) { m_limit = bytes; }

uint32_t CArchiveCache::Now() const {
    if (m_clock) return m_clock->now_ms();
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
}

const ArchiveCacheEntry* CArchiveCache::FindEntry(std::string_view name) const {
    if (m_limit == 0) return nullptr;
    const std::string wanted = NormaliseArchiveName(name);
    for (const auto& e : m_entries)
        if (NormaliseArchiveName(e->name) == wanted) return e.get();
    return nullptr;
}

void CArchiveCache::Fetch(const ArchiveCacheEntry* entry, std::span<uint8_t> buffer) {
    if (m_limit == 0 || !entry) return;
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [entry](const auto& e) { return e.get() == entry; });
    if (it == m_entries.end()) return;
    ArchiveCacheEntry& e = **it;
    const size_t n = std::min<size_t>(buffer.size(), e.unpacked_size);
    if (n) std::memcpy(buffer.data(), e.bytes.get(), n);
    ++e.hits;
    Reorder();
    Evict();
}

int CArchiveCache::Insert(std::string_view name, std::span<const uint8_t> bytes) {
    if (m_limit == 0) return 0;
    if (FindEntry(name)) return 1;
    m_total += bytes.size();
    Reorder();
    Evict();
    auto e = std::make_unique<ArchiveCacheEntry>();
    e->name = std::string(name);
    e->unpacked_size = static_cast<uint32_t>(bytes.size());
    e->inserted_ms = Now();
    e->bytes = std::make_unique<uint8_t[]>(bytes.size());
    if (!bytes.empty()) std::memcpy(e->bytes.get(), bytes.data(), bytes.size());
    m_entries.push_back(std::move(e));
    return 0;
}

void CArchiveCache::Clear() {
    m_entries.clear();
    m_total = 0;
}

// Two passes of the same exchange sort, first by insertion time, then by hits, both in
// descending order. The sort is not stable, and the order it leaves decides which entry is
// evicted next, so it is kept exactly as it is rather than replaced by a library sort.
void CArchiveCache::Reorder() {
    const size_t n = m_entries.size();
    if (n < 2) return;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i; j < n; ++j)
            if (m_entries[i]->inserted_ms < m_entries[j]->inserted_ms) std::swap(m_entries[i], m_entries[j]);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i; j < n; ++j)
            if (m_entries[i]->hits < m_entries[j]->hits) std::swap(m_entries[i], m_entries[j]);
}

void CArchiveCache::Evict() {
    while (m_total > m_limit && !m_entries.empty()) {
        m_total -= m_entries.back()->unpacked_size;
        m_entries.pop_back();
    }
}

}  // namespace engine
