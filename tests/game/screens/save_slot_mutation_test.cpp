// A short, fixed run of the slot-list fuzz entry over mutated save starts and definition
// files, so that the normal build exercises what the fuzz target does.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/log.h"
#include "menu_screens_fixture.h"
#include "save_slot_entry.h"

namespace screens_test {
namespace {

struct Lcg {
    uint32_t state;
    uint32_t Next() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
};

TEST(SaveSlotMutation, MutatedSaveStartsAndRowFilesNeverBreakTheReader) {
    const base::LogLevel threshold = base::GetLogThreshold();
    base::SetLogThreshold(base::LogLevel::Error);
    const std::vector<std::vector<uint8_t>> seeds = {
        SaveBytes({"題", "【ハル】\r\nおはよう"}, 0),
        std::vector<uint8_t>(37396, 0xFF),
        DemoLib("system5-1.lib"),
        {'a', ',', 'b', '\r', '\n', '1', ',', '2', ',', '3', ',',
         '9', '9', '9', '9',  '9',  '9', '9', '9', '9', '9', '9'},
    };
    Lcg rng{20240501};
    for (const auto& seed : seeds) {
        for (int n = 0; n < 200; ++n) {
            std::vector<uint8_t> b = seed;
            const int edits = 1 + static_cast<int>(rng.Next() % 8);
            for (int i = 0; i < edits && !b.empty(); ++i) {
                const size_t at = rng.Next() % b.size();
                switch (rng.Next() % 4) {
                case 0: b[at] = static_cast<uint8_t>(rng.Next()); break;
                case 1: b.resize(at); break;
                case 2: b[at] = (rng.Next() & 1) ? 0x81 : ','; break;  // lead bytes and separators
                default: b[at] = 0; break;
                }
            }
            fuzz_screens::ReadSlotBytes(b.data(), b.size());
        }
    }
    base::SetLogThreshold(threshold);
}

}  // namespace
}  // namespace screens_test
