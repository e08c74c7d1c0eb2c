// The entry shared by the slot-list fuzz target and its fixed run in the unit tests.
#include "save_slot_entry.h"

#include <cstring>
#include <span>

#include "base/log.h"
#include "game/screens/menu_rows.h"
#include "game/screens/save_slot_header.h"

namespace fuzz_screens {

void ReadSlotBytes(const uint8_t* data, size_t size) {
    const game::SaveSlotHeader h = game::ReadSaveSlotHeader(std::span(data, size));
    VERIFY(h.bytes_read <= size && h.bytes_read <= game::SaveSlotHeader::kSize);
    VERIFY(std::memchr(h.summary.data(), 0, h.summary.size()) != nullptr);
    VERIFY(std::memchr(h.script.data(), 0, h.script.size()) != nullptr);
    VERIFY(std::memchr(h.title.data(), 0, h.title.size()) != nullptr);
    VERIFY(!game::SlotCaption(0, h).empty() && !game::SlotCaption(149, h).empty());
    const auto rows = game::ParseMenuRows(reinterpret_cast<const char*>(data), size, 66);
    VERIFY(rows.size() == 67);
}

}  // namespace fuzz_screens
