// The five archive slots of the game, their files and their directory keys. The archive
// tool and the sample-game builder use the same table, so what they pack the game can read.
#pragma once
#include <string_view>

namespace game {

/// Slot indexes callers pass to ReadResource.
enum ResourceSlot : int {
    kSlotScript = 0,  ///< "msg.arc": scenario scripts
    kSlotImage = 1,   ///< "gra.arc": images; the default archive of every image load
    kSlotSound = 2,   ///< "snd.arc": music, sound effects, voices
    kSlotData = 3,    ///< "dat.arc": CSV tables and other data
    kSlotSystem = 4,  ///< "system.arc": the scrambled ".lib" definition tables
};
inline constexpr int kArchiveSlotCount = 5;

/// Directory key of the four content archives (3 characters).
inline constexpr char kArchiveKey[] = "t9W";
/// Directory key of the system archive (5 characters).
inline constexpr char kSystemArchiveKey[] = "p4Xm2";

struct ArchiveSlotInfo {
    const char* file_name;   ///< in the game folder
    const char* key;         ///< directory key
    const char* short_name;  ///< the slot's name in the archive tool
};

inline constexpr ArchiveSlotInfo kArchiveSlots[kArchiveSlotCount] = {
    {"msg.arc", kArchiveKey, "msg"},
    {"gra.arc", kArchiveKey, "gra"},
    {"snd.arc", kArchiveKey, "snd"},
    {"dat.arc", kArchiveKey, "dat"},
    {"system.arc", kSystemArchiveKey, "system"},
};

/// The slot whose short name ("msg" ... "system"), file name ("gra.arc") or index ("0" to
/// "4") is given, or -1.
inline int FindArchiveSlot(std::string_view name) {
    for (int i = 0; i < kArchiveSlotCount; ++i) {
        const ArchiveSlotInfo& s = kArchiveSlots[i];
        if (name == s.short_name || name == s.file_name) return i;
        if (name.size() == 1 && name[0] == '0' + i) return i;
    }
    return -1;
}

}  // namespace game
