// The event-CG list: the model of every table reader.
#include "game/resources/event_cg_list.h"

#include "game/resources/definition_table.h"

namespace game {

// "イベントＣＧリスト.csv" in CP932.
const char CEventCgList::kFileName[] = "\x83\x43\x83\x78\x83\x93\x83\x67\x82\x62\x82\x66\x83\x8A\x83\x58\x83\x67.csv";

int CEventCgList::Load(const ResourceReadFn& read) {
    std::vector<uint8_t> bytes;
    // A null reader and a failed read end the same way: an earlier list is dropped, so FindEventCg
    // never answers from stale rows.
    if (!read || !read(kFileName, kSlot, bytes)) {
        m_names.clear();
        m_loaded = false;
        return 0;
    }
    LoadFromBytes(std::move(bytes));
    return 1;
}

void CEventCgList::LoadFromBytes(std::vector<uint8_t> bytes) {
    m_names.clear();
    TextTable table(std::move(bytes), kFileName);
    for (int i = 0; i < 3; ++i) table.SkipLine();
    char line[kTableLineSize];
    // The row limit is tested first, so a full list takes no further line from the table. A row
    // whose field 0 is empty is kept too: dropping it would shift the index, and so the seen-CG
    // bit, of each row after it.
    while (count() < kMaxRows && table.ReadLine(line)) {
        std::array<char, kNameSize> slot{};
        GetField(line, slot.data(), slot.size(), ",", 0);
        m_names.push_back(slot);
    }
    m_loaded = true;
}

int CEventCgList::FindEventCg(const char* name) const {
    if (!m_loaded || name == nullptr) return -1;
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (EqualsNoCaseN(m_names[i].data(), name, kNameSize)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace game
