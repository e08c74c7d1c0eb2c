// The weather settings a game in progress keeps and a save file holds: each effect's switch
// and values, and the script's leaf set in the saved layout.
#pragma once
#include <cstdint>

#include "game/effects/easy_leaf.h"

namespace game {

/// One weather effect's settings (the meaning of the numbers belongs to the effects).
struct WeatherSetting {
    int32_t on, power, speed, angle, randomness;
};

/// One entry of the script's leaf set.
struct LeafEntry {
    int32_t used;
    char file[32];
    int32_t a, b, c, d;
};

inline constexpr int kLeafEntries = 5;

/// The script's leaf set in the leaf effect's form (both keep the layout a save file holds).
LeafSet ToLeafSet(const LeafEntry (&entries)[kLeafEntries]);

}  // namespace game
