// The backlog's store.
#include "game/backlog/backlog_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "base/log.h"
#include "game/message/message_text.h"

namespace game {
namespace {

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Copies a name into a 32-byte field, cut without splitting a double-byte character.
void CopyName(char (&out)[BacklogStore::kVoiceNameSize], const char* text) {
    std::size_t n = 0;
    while (text[n] && n + 1 < sizeof out) {
        const bool lead = IsLead(static_cast<unsigned char>(text[n]));
        if (lead && (n + 2 >= sizeof out || !text[n + 1])) break;
        n += lead ? 2 : 1;
    }
    std::memcpy(out, text, n);
    std::memset(out + n, 0, sizeof out - n);
}

}  // namespace

struct BacklogStore::Slots {
    MessagePage pages[kSlots];
    VoiceRecord voices[kSlots];
};

bool BacklogStore::VoiceRecord::Empty() const {
    for (const auto& name : names)
        if (name[0]) return false;
    return true;
}

void BacklogStore::FreeSlots::operator()(Slots* slots) const { std::free(slots); }

// Plain records, all zero when empty: calloc takes the 2 MB as zeroed pages from the system,
// unwritten until the backlog fills them, where a value-initialised new clears them all.
BacklogStore::BacklogStore() : m_slots(static_cast<Slots*>(std::calloc(1, sizeof(Slots)))) {
    static_assert(std::is_trivially_copyable_v<Slots> && std::is_trivially_destructible_v<Slots>);
    if (!m_slots) throw std::bad_alloc();
}

BacklogStore::~BacklogStore() = default;

void BacklogStore::Reset() {
    // Every reset and every load resets the store: the 2 MB are cleared only when written since.
    if (m_written) std::memset(static_cast<void*>(m_slots.get()), 0, sizeof(Slots));
    m_written = false;
    m_count = 0;
    m_write = 0;
}

void BacklogStore::RecordPage(const MessagePage& page, const CMessageText& text) {
    m_written = true;
    MessagePage& copy = m_slots->pages[m_write];
    copy = page;
    // The backlog shows every page the same way, whatever its window did: left-aligned,
    // horizontal, at one size, from the top left of its band.
    copy.settings.align = static_cast<int32_t>(TextAlign::Left);
    copy.settings.vertical = 0;
    copy.vertical = 0;
    copy.x = copy.y = 0;
    copy.cell_count = std::clamp(copy.cell_count, 0, kPageCells);
    for (int i = 0; i < copy.cell_count; ++i) {
        if (copy.cells[i].size != 0) copy.cells[i].size = kPageSize;
    }
    text.Layout(copy);

    m_count = std::min(m_count + 1, kMaxPages);
    m_write = (m_write + 1) % kSlots;
    // The voices of the next page start empty. Clearing here, and not only when a window is
    // cleared, also covers the choice page, which is kept right after the window's page: the
    // slot it leaves behind would otherwise still hold voices of a page 100 pages back.
    ClearVoices();
}

void BacklogStore::SetVoiceName(int slot, const char* cp932_file) {
    if (slot < 0 || slot >= kVoiceSlots || cp932_file == nullptr) return;
    m_written = true;
    CopyName(m_slots->voices[m_write].names[slot], cp932_file);
}

int BacklogStore::GetVoiceName(int slot, char* buffer, std::size_t size) const {
    if (buffer != nullptr && size > 0) buffer[0] = 0;
    if (slot < 0 || slot >= kVoiceSlots) return 0;
    const char* name = m_slots->voices[m_write].names[slot];
    if (!name[0]) return 0;
    if (buffer != nullptr && size > 0) {
        const std::size_t n = std::min(strnlen(name, kVoiceNameSize), size - 1);
        std::memcpy(buffer, name, n);
        buffer[n] = 0;
    }
    return 1;
}

std::string BacklogStore::GetVoiceName(int slot) const {
    char name[kVoiceNameSize];
    return GetVoiceName(slot, name, sizeof name) ? std::string(name) : std::string();
}

void BacklogStore::ClearVoices() { std::memset(&m_slots->voices[m_write], 0, sizeof(VoiceRecord)); }

int BacklogStore::SlotOf(int page) const {
    if (page < 0 || page >= m_count) return -1;
    return m_count < kMaxPages ? page : (m_write + page + 1) % kSlots;
}

const MessagePage& BacklogStore::Page(int page) const {
    const int slot = SlotOf(page);
    VERIFY(slot >= 0);
    return m_slots->pages[slot];
}

const BacklogStore::VoiceRecord& BacklogStore::Voices(int page) const {
    const int slot = SlotOf(page);
    VERIFY(slot >= 0);
    return m_slots->voices[slot];
}

}  // namespace game
