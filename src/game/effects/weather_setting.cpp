// The weather settings of a game in progress.
#include "game/effects/weather_setting.h"

#include <cstring>

namespace game {

// Each entry keeps its index, while a, b, c and d become width, height, frames and duration; the
// file name is copied as raw bytes, without looking for a terminator.
LeafSet ToLeafSet(const LeafEntry (&entries)[kLeafEntries]) {
    LeafSet set;
    for (int i = 0; i < kLeafEntries; ++i) {
        LeafTypeEntry& out = set[static_cast<std::size_t>(i)];
        out.used = entries[i].used;
        std::memcpy(out.file, entries[i].file, sizeof out.file);
        out.width = entries[i].a;
        out.height = entries[i].b;
        out.frames = entries[i].c;
        out.duration = entries[i].d;
    }
    return set;
}

}  // namespace game
