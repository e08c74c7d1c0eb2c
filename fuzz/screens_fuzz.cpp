// libFuzzer target: the save/load screen's reader of save files' first fields, and the menu
// screens' definition rows.
#include <cstddef>
#include <cstdint>

#include "base/log.h"
#include "save_slot_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        base::SetLogThreshold(base::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    fuzz_screens::ReadSlotBytes(data, size);
    return 0;
}
