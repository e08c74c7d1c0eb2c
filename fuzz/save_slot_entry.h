// The entry shared by the slot-list fuzz target and its fixed run in the unit tests.
#pragma once
#include <cstddef>
#include <cstdint>

namespace fuzz_screens {

/// Reads `data` as the start of a save file (and formats its caption for the first and the
/// last slot), and as the text of a menu screen's definition file. Aborts (VERIFY) when the
/// reader breaks its contract: texts stay NUL-terminated inside their fields and no more is
/// counted as read than the data held.
void ReadSlotBytes(const uint8_t* data, size_t size);

}  // namespace fuzz_screens
