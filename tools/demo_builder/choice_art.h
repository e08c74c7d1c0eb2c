// The sample game's choice pictures, drawn by code: the bars of the special list, its cloud
// strips, and a town picture for the mask choice with its hit picture and the highlight of
// each of its three places.
#pragma once
#include <vector>

#include "generated_assets.h"

namespace demo_builder {

/// Places of the mask choice in the town picture, each a key colour of the hit picture.
inline constexpr uint32_t kHouseKey = 0xFF0000;
inline constexpr uint32_t kTreeKey = 0x00FF00;
inline constexpr uint32_t kTowerKey = 0x0000FF;

/// Appends "command.bmp" (three 760 x 76 bars: pressed, hovered, normal; see-through inside
/// so that the clouds show), "選択肢雲マスク.bmp" (five 736 x 50 grey cloud strips),
/// "choice_town.bmp" (800 x 600), its hit picture "choice_town_hit.bmp" (the house, the tree
/// and the tower in the key colours above, black elsewhere) and the highlights
/// "choice_town_over0.bmp" to "choice_town_over2.bmp" (800 x 600, clear but for their place)
/// to the image archive.
void AddChoicePictures(std::vector<GeneratedAsset>& assets);

}  // namespace demo_builder
